// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers that were still waiting for a busy store when the program ended: kept in a file
// beside the store (one per run, so two copies never write one file), which the next start
// reads and writes into the store. Each answer keeps its uid, so one written before (by a
// run that ended after writing it) is not written twice.

#include "progress/answer.h"

#include <QString>

#include <vector>

namespace ws {

struct PendingAnswer {
    RoundKey key;
    qint64 roundId = 0;  // the stored round it joins; 0: a round not yet stored
    quint64 serial = 0;  // answers of one new round share it
    Answer answer;
};

struct PendingFile {
    QString path;
    std::vector<PendingAnswer> answers;  // in the order given
};

// "progress.sqlite.pending-…": the store's name, then the run's own part.
bool SavePendingAnswers(const QString& storePath, const std::vector<PendingAnswer>& answers);
// Every file of answers left beside the store, oldest first; a file that cannot be read
// whole is left where it is and not returned.
std::vector<PendingFile> LoadPendingAnswers(const QString& storePath);

}  // namespace ws
