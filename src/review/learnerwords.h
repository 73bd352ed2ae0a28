// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every learner's words with their memory, from the stored answers oldest first.

#include "progress/progressstore.h"
#include "review/localdays.h"
#include "review/wordmemory.h"

#include <QString>

#include <functional>
#include <vector>

namespace ws {

struct LearnerWord {
    QString learner;
    QString english;  // as last answered
    WordMemory memory;
};

// Ordered by learner, then word. `answers` oldest first, as the store reads them.
std::vector<LearnerWord> LearnerWords(const std::vector<WordAnswer>& answers, LocalDays& days);

}  // namespace ws
