// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every learner's spelling answers as the memory fit and its yardstick take them: per learner,
// each word's dictation and review answers in time order, on the calendar days where the child
// lives. Recognising answers (unit test, game) are another memory and stay out.

#include "progress/progressstore.h"
#include "progress/reviewreads.h"
#include "review/localdays.h"
#include "review/recallyardstick.h"

#include <QHash>
#include <QString>

#include <limits>
#include <vector>

namespace ws {

struct LearnerLog {
    qint64 learnerId = 0;
    QString learner;
    std::vector<FitCard> cards;  // one per word
    long long answers = 0;
};

class SpellingLogs {
public:
    // Oldest first, as the store reads them. An answer stamped after `nowMsecs` (a clock set
    // ahead) counts as given then; one on a day before its word's last counts on that day.
    void Add(const WordAnswer& answer, LocalDays& days,
             qint64 nowMsecs = std::numeric_limits<qint64>::max());
    const std::vector<LearnerLog>& logs() const { return logs_; }  // in first-answer order

private:
    std::vector<LearnerLog> logs_;
    QHash<qint64, size_t> learners_;
    std::vector<QHash<QString, size_t>> words_;  // per learner: word key to card
    QHash<QString, QString> keys_;               // English as stored to its key
};

}  // namespace ws
