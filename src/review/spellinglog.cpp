// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/spellinglog.h"

#include "text/wordkey.h"
#include "review/wordmemory.h"

#include <algorithm>

namespace ws {

// Groups spelling answers by learner and then by word key, turning each into a review with its day
// and the days since the one before. The hashes hold positions, not pointers, so they stay valid
// while the vectors grow; logs_ and words_ must gain their entries together.
void SpellingLogs::Add(const WordAnswer& answer, LocalDays& days, qint64 nowMsecs) {
    if (MemoryOf(answer.outcome) != MemoryKind::Spelling) return;
    auto key = keys_.constFind(answer.english);
    if (key == keys_.cend()) key = keys_.insert(answer.english, WordKey(answer.english));
    if (key->isEmpty()) return;

    auto learner = learners_.constFind(answer.learnerId);
    if (learner == learners_.cend()) {
        learner = learners_.insert(answer.learnerId, logs_.size());
        logs_.push_back({answer.learnerId, answer.learner, {}, 0});
        words_.emplace_back();
    }
    LearnerLog& log = logs_[*learner];
    QHash<QString, size_t>& words = words_[*learner];
    auto word = words.constFind(*key);
    if (word == words.cend()) {
        word = words.insert(*key, log.cards.size());
        log.cards.emplace_back();
    }
    FitCard& card = log.cards[*word];
    const long long day = days.DayOfMSecs(std::min(answer.msecs, nowMsecs)).toJulianDay();
    const long long last = card.reviews.empty() ? day : card.reviews.back().day;
    // Days within a card never go back: after an answer on day 10, one from day 8 is stored on day
    // 10 with 0 days elapsed.
    const long long on = std::max(day, last);
    card.reviews.push_back({RatingOf(answer.outcome),
                            card.reviews.empty() ? 0 : static_cast<int>(on - last), true, on});
    ++log.answers;
}

}  // namespace ws
