// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/learnerwords.h"

#include "review/wordkey.h"

#include <algorithm>

namespace ws {

void WordBook::Add(const WordAnswer& a, LocalDays& days) {
    auto k = keys_.constFind(a.english);
    if (k == keys_.cend()) {
        const QString key = WordKey(a.english);
        int number = -1;
        if (!key.isEmpty()) {
            auto n = keyNumbers_.constFind(key);
            if (n == keyNumbers_.cend()) n = keyNumbers_.insert(key, int(keyNumbers_.size()));
            number = *n;
        }
        k = keys_.insert(a.english, number);
    }
    if (*k < 0) return;
    const std::pair<qint64, int> id{a.learnerId, *k};
    auto it = index_.constFind(id);
    if (it == index_.cend()) {
        it = index_.insert(id, words_.size());
        words_.push_back({a.learner, {}, {}, {}});
    }
    LearnerWord& w = words_[*it];
    w.english = a.english.trimmed();
    WordPlace& place = w.places[a.pack];
    if (!a.chinese.trimmed().isEmpty()) place.chinese = a.chinese.trimmed();
    place.book = a.book;
    place.unit = a.unit;
    place.section = a.section;
    w.memory.Add(RatingOf(a.outcome), QDateTime::fromMSecsSinceEpoch(a.msecs, Qt::UTC),
                 days.DayOfMSecs(a.msecs));
}

void WordBook::Clear() {
    words_.clear();
    index_.clear();
}

std::vector<LearnerWord> WordBook::Sorted() const {
    std::vector<LearnerWord> sorted = words_;
    std::sort(sorted.begin(), sorted.end(), [](const LearnerWord& x, const LearnerWord& y) {
        if (x.learner != y.learner) return x.learner < y.learner;
        return x.english.compare(y.english, Qt::CaseInsensitive) < 0;
    });
    return sorted;
}

std::vector<LearnerWord> LearnerWords(const std::vector<WordAnswer>& answers, LocalDays& days) {
    WordBook book;
    for (const WordAnswer& a : answers) book.Add(a, days);
    return book.Sorted();
}

}  // namespace ws
