// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report on paper and in a spreadsheet: a PDF laid out on A4 (the unit table, the chosen
// unit's chart and its words to practise) and every answer as CSV, UTF-8 with a byte-order
// mark so spreadsheet programs read the Chinese right.

#include "progress/answerlog.h"
#include "progress/progressstore.h"
#include "progress/reportreads.h"
#include "report/practisewords.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <atomic>
#include <optional>

#include <vector>

class QPrinter;

namespace ws {

// Today's review as the report shows it: the words due today and within the week, and the
// reviews due on each of the next 14 days.
struct ReviewFigures {
    int today = 0, week = 0;
    std::array<int, 14> perDay{};
    QString nothingDue;  // what to say when nothing is due today
};

struct ReportContent {
    QString packName;  // the open pack, as the chooser names it
    QString learner;   // whose figures these are; empty: no name on paper
    QString title;     // the window's: names the learner once there are two
    QDateTime printed;  // the report's date on paper; the moment of printing when unset
    std::vector<UnitProgress> units;
    int chosen = -1;  // index into units of the charted unit
    std::vector<RoundShare> history;
    std::vector<PractiseRow> practise;  // the likeliest forgotten spelling first, where a review says
    QString recognised;  // RecognisedText of the unit, or empty
    int dueElsewhere = 0;  // the review's due count, when the unit has nothing to practise
    std::optional<ReviewFigures> review;  // absent: no review this run
};

// Lays the report out on the printer's pages (a printer, a PDF, a preview).
bool PrintReport(QPrinter& printer, const ReportContent& content);
// The report as a PDF on A4.
bool WriteReportPdf(const QString& path, const ReportContent& content);
// The line under the title: the learner, the pack and the date printed.
QString ReportHeading(const ReportContent& content);
// What the report says when no word of the unit needs practising, `dueElsewhere` the review's
// due words (all of other units then).
QString NothingToPractiseText(int dueElsewhere = 0);
// `percent`, when given, follows the writing (0..100); another thread may read it.
bool WriteAnswersCsv(const QString& path, const std::vector<AnswerRow>& answers,
                     std::atomic<int>* percent = nullptr);
// `learner`'s answers (0: the first learner), read through a read-only connection of the
// calling thread, so the window's thread can run this on another and stay responsive.
bool ExportAnswersCsv(const QString& storePath, qint64 learner, const QString& csvPath,
                      std::atomic<int>* percent = nullptr);

}  // namespace ws
