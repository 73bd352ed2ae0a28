// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the review keeps between runs of what it folded out of a learner's answers, so the
// first due list of a run reads a row per word instead of every answer. The store offers it;
// what is kept, and how, is the review's.

#include "progress/learnerlist.h"

#include <QString>

#include <optional>
#include <vector>

namespace ws {

// One word's memory as the review folded it. `places` is the review's own text; `lastDay` a
// Julian day number in the zone named by the fold.
struct StoredMemory {
    QString wordKey, english, places;
    double stability = 0, difficulty = 0;
    int reviews = 0, scheduledDays = 0;
    qint64 lastMsecs = 0, lastDay = 0;
};

// A learner's folded words and what they were folded from: the answers up to `lastAnswerId`,
// `answers` of them, their days counted in `zone`.
struct StoredMemories {
    qint64 lastAnswerId = 0, answers = 0;
    QString zone;
    QString learner;  // the name as read; not written
    std::vector<StoredMemory> words;  // in the order they were first answered
};

class KeptMemory : public LearnerRecords {
public:
    // Empty when none is kept for the learner (0: the first).
    virtual std::optional<StoredMemories> Read(qint64 learner) const = 0;
    // Replaces what was kept for the learner, in one transaction.
    virtual bool Write(qint64 learner, const StoredMemories& memories) = 0;
};

}  // namespace ws
