// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report on paper and in a spreadsheet: a PDF laid out on A4 (the unit table, the chosen
// unit's chart and its words to practise) and every answer as CSV, UTF-8 with a byte-order
// mark so spreadsheet programs read the Chinese right.

#include "progress/progressstore.h"

#include <QString>

#include <atomic>

#include <vector>

namespace ws {

struct ReportContent {
    std::vector<UnitProgress> units;
    int chosen = -1;  // index into units of the charted unit
    std::vector<RoundShare> history;
    std::vector<PractiseWord> practise;
};

bool WriteReportPdf(const QString& path, const ReportContent& content);
// `percent`, when given, follows the writing (0..100); another thread may read it.
bool WriteAnswersCsv(const QString& path, const std::vector<AnswerRow>& answers,
                     std::atomic<int>* percent = nullptr);
// Reads the store at `storePath` through a read-only connection of the calling thread, so the
// window's thread can run this on another and stay responsive.
bool ExportAnswersCsv(const QString& storePath, const QString& csvPath,
                      std::atomic<int>* percent = nullptr);

}  // namespace ws
