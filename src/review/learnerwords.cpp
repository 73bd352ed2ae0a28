// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/learnerwords.h"

#include "review/wordkey.h"

#include <QHash>

#include <algorithm>

namespace ws {

std::vector<LearnerWord> LearnerWords(const std::vector<WordAnswer>& answers, LocalDays& days) {
    std::vector<LearnerWord> words;
    QHash<QString, size_t> index;  // learner + '\n' + word key
    // The same spelling comes back thousands of times: its key is folded once.
    QHash<QString, QString> keys;
    for (const WordAnswer& a : answers) {
        auto k = keys.constFind(a.english);
        if (k == keys.cend()) k = keys.insert(a.english, WordKey(a.english));
        if (k->isEmpty()) continue;
        const QString id = a.learner + QLatin1Char('\n') + *k;
        auto it = index.constFind(id);
        if (it == index.cend()) {
            it = index.insert(id, words.size());
            words.push_back({a.learner, a.english, {}});
        }
        LearnerWord& w = words[*it];
        w.english = a.english.trimmed();
        w.memory.Add(RatingOf(a.outcome), QDateTime::fromMSecsSinceEpoch(a.msecs, Qt::UTC),
                     days.DayOfMSecs(a.msecs));
    }
    std::sort(words.begin(), words.end(), [](const LearnerWord& x, const LearnerWord& y) {
        if (x.learner != y.learner) return x.learner < y.learner;
        return x.english.compare(y.english, Qt::CaseInsensitive) < 0;
    });
    return words;
}

}  // namespace ws
