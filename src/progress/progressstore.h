// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress store: one connection to the database (opened and upgraded by
// ProgressConnection, the only code that speaks a driver's dialect) and the parts that keep
// one job each over it, in standard SQL with bound values: the answer log, the report's
// reads, the review's reads, the learners and the review's kept memory.

#include "progress/progressconnection.h"

#include <QString>

#include <memory>

namespace ws {

class AnswerLog;
class KeptMemory;
class LearnerList;
class ReportReads;
class ReviewReads;
class StoreSql;

class ProgressStore {
public:
    static constexpr int kSchemaVersion = ProgressConnection::kSchemaVersion;

    // `packAtUpgrade`: the pack the answers of a version-1 file are given to.
    explicit ProgressStore(QString path, QString packAtUpgrade = {});
    explicit ProgressStore(StoreTarget target, QString packAtUpgrade = {});
    ~ProgressStore();
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    // $XDG_DATA_HOME/wordstudy/progress.sqlite (~/.local/share when unset).
    static QString DefaultPath();
    // The learner a store from before learners gives its answers to.
    static QString FirstLearnerName() { return QStringLiteral("我"); }

    // Opens and, where needed, upgrades the store. False when it cannot be used (a
    // read-only place, not a database, damaged, another program's file, a newer schema, an
    // upgrade that failed, busy): the file is then left exactly as it was.
    bool Open();
    // Opens for reading only, changing nothing, not even a file of an older version: false
    // (and LastError) when the file is not there, unreadable, or not of this version.
    bool OpenReadOnly();
    bool IsOpen() const { return connection_.IsOpen(); }
    const QString& LastError() const { return connection_.LastError(); }
    StoreProblem problem() const { return connection_.problem(); }
    const QString& path() const { return connection_.target().path; }
    const StoreTarget& target() const { return connection_.target(); }
    QString Where() const { return connection_.Where(); }

    AnswerLog& log() { return *log_; }
    const AnswerLog& log() const { return *log_; }
    const ReportReads& report() const { return *report_; }
    const ReviewReads& review() const { return *review_; }
    LearnerList& learners() { return *learners_; }
    const LearnerList& learners() const { return *learners_; }
    KeptMemory& memory() { return *memory_; }
    const KeptMemory& memory() const { return *memory_; }

private:
    ProgressConnection connection_;
    QString packAtUpgrade_;
    std::unique_ptr<StoreSql> sql_;
    std::unique_ptr<LearnerList> learners_;
    std::unique_ptr<AnswerLog> log_;
    std::unique_ptr<ReportReads> report_;
    std::unique_ptr<ReviewReads> review_;
    std::unique_ptr<KeptMemory> memory_;
};

}  // namespace ws
