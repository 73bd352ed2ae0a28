// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The teacher's view of a class, read from the server with the teacher's role: learners
// down, units across, each cell the latest unit test and dictation (right at the first
// try out of the answers given); the words the class misses most; one learner's answers
// for that learner's own report.

#include "progress/answer.h"

#include <QSqlDatabase>
#include <QString>

#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace ws {

struct ClassCell {
    std::optional<double> test, dictation;  // 0..1
};

// A unit of one pack: two packs' "第1册 第1单元" are two units.
struct ClassUnit {
    int book = 0, unit = 0;
    QString pack;  // as the rounds name it: empty for the sample pack
    bool operator<(const ClassUnit& o) const {
        return std::tie(pack, book, unit) < std::tie(o.pack, o.book, o.unit);
    }
    bool operator==(const ClassUnit& o) const {
        return book == o.book && unit == o.unit && pack == o.pack;
    }
};

struct ClassLearnerRow {
    QString learner;  // the name
    QString uid;      // who it is: names may change or repeat
    std::map<ClassUnit, ClassCell> cells;
};

struct MissedWord {
    QString english, chinese;
    int misses = 0;
    int learners = 0;  // how many children missed it
};

struct ClassReport {
    QString className;
    std::vector<ClassUnit> units;            // every unit with a record, in order
    std::vector<ClassLearnerRow> learners;   // by name, numbers in names as numbers
    std::vector<MissedWord> missed;          // most missed first, at most kMissedWords
    static constexpr int kMissedWords = 20;
};

// One answer of a learner with its round, as the server has it.
struct ServerAnswer {
    QString roundUid;
    RoundKey round;
    Answer answer;
};

class ClassReportReader {
public:
    // `db`: an open connection (the teacher's role).
    ClassReportReader(QSqlDatabase db, QString className);

    std::optional<ClassReport> Read(QString* error);
    // Oldest first.
    // `learnerUid`: ClassLearnerRow::uid.
    std::optional<std::vector<ServerAnswer>> LearnerAnswers(const QString& learnerUid, QString* error);

private:
    bool FindClass(QString* error);

    QSqlDatabase db_;
    QString className_;
    qint64 classId_ = 0;
};

class ProgressStore;
// Writes `answers` into an open (empty) store, one round per server round, so the score
// report can show a learner read from the server. False on the first failed write.
bool CopyToStore(const std::vector<ServerAnswer>& answers, ProgressStore& store);

// The class table as CSV, UTF-8 with a byte-order mark like the report's. Cells that a
// spreadsheet would run as a formula (a learner named "=…") are written as text.
bool WriteClassReportCsv(const QString& path, const ClassReport& report);
QString UnitTitle(int book, int unit);
// The unit with its pack ("三年级单词 · 第1册 第1单元"), as the learner's report names it.
QString UnitTitle(const ClassUnit& unit);
QString CellText(const ClassCell& cell);

}  // namespace ws
