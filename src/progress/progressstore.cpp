// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/progressstore.h"

#include "progress/answerlog.h"
#include "progress/memorytables.h"
#include "progress/reportreads.h"
#include "progress/reviewreads.h"
#include "progress/storesql.h"
#include "platform/dataplaces.h"

namespace ws {

// Builds the parts of the store over one shared connection and opens or closes them together. Each
// part is given the StoreSql, which is made on the connection, so the members must stay declared
// in that order: they are built in it and destroyed in reverse. Open() counts as done only when
// the connection, the log's statements and the first learner are all ready.
ProgressStore::ProgressStore(QString path, QString packAtUpgrade)
    : ProgressStore(StoreTarget{StoreDriver::SQLite, std::move(path), {}},
                    std::move(packAtUpgrade)) {}

ProgressStore::ProgressStore(StoreTarget target, QString packAtUpgrade)
    : connection_(std::move(target)),
      packAtUpgrade_(std::move(packAtUpgrade)),
      sql_(std::make_unique<StoreSql>(connection_)),
      learners_(std::make_unique<LearnerList>(*sql_)),
      log_(std::make_unique<AnswerLog>(*sql_, *learners_)),
      report_(std::make_unique<ReportReads>(*sql_, *learners_)),
      review_(std::make_unique<ReviewReads>(*sql_, *learners_)) {
    auto memory = std::make_unique<MemoryTables>(*sql_, *learners_);
    // What a removed learner leaves behind goes first, their answers before their rounds.
    learners_->AddRecords(*memory);
    learners_->AddRecords(*log_);
    // Only the ownership moves; the object AddRecords() was given stays at its address.
    memory_ = std::move(memory);
}

// The prepared statements go before the connection they were made on.
ProgressStore::~ProgressStore() { log_->Release(); }

QString ProgressStore::DefaultPath() {
    return places::UserDataRoot() + QStringLiteral("/wordstudy/progress.sqlite");
}

bool ProgressStore::Open() {
    if (IsOpen()) return true;
    if (!connection_.Open(packAtUpgrade_)) return false;
    if (!log_->Prepare() || !learners_->ReadFirst()) {
        // A half-opened store is closed again, so IsOpen() is false and a later Open() starts from
        // the beginning. Close() leaves the connection's problem() and LastError() readable.
        log_->Release();
        connection_.Close();
        return false;
    }
    return true;
}

bool ProgressStore::OpenReadOnly() {
    if (IsOpen()) return true;
    if (!connection_.OpenReadOnly()) return false;
    if (!learners_->ReadFirst()) {
        connection_.Close();
        return false;
    }
    return true;
}

}  // namespace ws
