// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every learner's words with their memory, from the stored answers oldest first.

#include "progress/keptmemory.h"
#include "progress/progressstore.h"
#include "progress/reviewreads.h"
#include "review/localdays.h"
#include "review/wordmemory.h"

#include <QHash>
#include <QString>

#include <limits>
#include <utility>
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
    WordMemory spelling;     // dictation and review answers
    WordMemory recognition;  // unit test and game answers
    QHash<QString, WordPlace> places;  // by pack ("" the sample pack)

    const WordMemory& memory(MemoryKind kind) const {
        return kind == MemoryKind::Spelling ? spelling : recognition;
    }
};

// The words as answers are added, one word per learner and word key. The answers come oldest
// first; later reads add only what was written since.
class WordBook {
public:
    // An answer stamped after `nowMsecs` (a clock set ahead) counts as given then.
    void Add(const WordAnswer& answer, LocalDays& days,
             qint64 nowMsecs = std::numeric_limits<qint64>::max());
    // The latest answer either memory of the word holds, as the book keys it; none: -1.
    qint64 LastMSecsOf(const WordAnswer& answer);
    void Clear();
    // The cache's form of the words, and back: a book restored and then given the later
    // answers holds what one given every answer holds. Restore takes nothing and says false
    // when a row is not of this form (kept by an older build).
    std::vector<StoredMemory> Stored() const;
    bool Restore(qint64 learnerId, const QString& learner, const std::vector<StoredMemory>& words);
    const std::vector<LearnerWord>& words() const { return words_; }  // in first-answer order
    std::vector<LearnerWord> Sorted() const;                         // by learner, then word

private:
    std::vector<LearnerWord> words_;
    QHash<std::pair<qint64, int>, size_t> index_;  // learner id, word key's number
    // The same spelling comes back thousands of times: its key is folded and numbered once
    // (-1: no key), so an answer costs no string built.
    QHash<QString, int> keys_;
    QHash<QString, int> keyNumbers_;  // word key to its number
    std::vector<QString> numberedKeys_;  // and back
    std::vector<int> wordKeys_;          // each word's key number, as words_
    int KeyNumber(const QString& key);
    int KeyOf(const QString& english);  // -1: no key
};

// Ordered by learner, then word. `answers` oldest first, as the store reads them.
std::vector<LearnerWord> LearnerWords(const std::vector<WordAnswer>& answers, LocalDays& days,
                                      qint64 nowMsecs = std::numeric_limits<qint64>::max());

}  // namespace ws
