// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every finished answer, in its round: written one transaction each, read back whole for
// the CSV export and the checks.

#include "progress/answer.h"
#include "progress/learnerlist.h"

#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;

namespace ws {

class StoreSql;

// A round of one activity. It reaches the database with its first answer, so a round
// that was left before any answer leaves nothing behind.
struct ProgressRound {
    RoundKey key;
    std::optional<qint64> id;
    quint64 serial = 0;  // the recorder's: which round an answer waiting in memory joins
};

struct AnswerRow {
    QDateTime time;
    int book = 0, unit = 0;
    Activity activity = Activity::UnitTest;
    Answer answer;
    QString pack;
    qint64 learner = 0;
};

class AnswerLog : public LearnerRecords {
public:
    AnswerLog(StoreSql& sql, const LearnerList& learners);
    ~AnswerLog() override;

    // The writing statements, prepared once the store is open; Release before it closes.
    bool Prepare();
    void Release();

    // One transaction: the round (with its first answer) and the answer. False on any
    // failure, which rolls the transaction back; the store's problem() then says whether
    // it may clear. An answer whose uid is already stored is not stored again (and counts
    // as written).
    bool Record(ProgressRound& round, const Answer& answer);
    std::vector<AnswerRow> Answers() const;  // oldest first, every learner
    qint64 AnswerCount() const;
    // A pack renamed in the chooser keeps its records: its rounds are named `to` from now on.
    bool RenamePack(const QString& from, const QString& to);
    bool Forget(qint64 learner) override;

private:
    StoreSql& sql_;
    const LearnerList& learners_;
    std::unique_ptr<QSqlQuery> insertRound_, insertAnswer_, updateRound_, findUid_;
};

}  // namespace ws
