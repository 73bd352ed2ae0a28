// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every learner's words with their memory, from the stored answers oldest first.

#include "progress/progressstore.h"
#include "review/localdays.h"
#include "review/wordmemory.h"

#include <QHash>
#include <QString>

#include <vector>

namespace ws {

// Where a word was last answered in one pack: what a review of it there shows and where its
// answer goes.
struct WordPlace {
    QString chinese;
    int book = 0, unit = 0, section = 0;
};

struct LearnerWord {
    QString learner;  // the name
    QString english;  // as last answered
    WordMemory memory;
    QHash<QString, WordPlace> places;  // by pack ("" the sample pack)
};

// The words as answers are added, one word per learner and word key. The answers come oldest
// first; later reads add only what was written since.
class WordBook {
public:
    void Add(const WordAnswer& answer, LocalDays& days);
    void Clear();
    const std::vector<LearnerWord>& words() const { return words_; }  // in first-answer order
    std::vector<LearnerWord> Sorted() const;                         // by learner, then word

private:
    std::vector<LearnerWord> words_;
    QHash<QString, size_t> index_;  // learner id + '\n' + word key
    // The same spelling comes back thousands of times: its key is folded once.
    QHash<QString, QString> keys_;
};

// Ordered by learner, then word. `answers` oldest first, as the store reads them.
std::vector<LearnerWord> LearnerWords(const std::vector<WordAnswer>& answers, LocalDays& days);

}  // namespace ws
