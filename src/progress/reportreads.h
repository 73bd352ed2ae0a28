// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The score report's reads: a row per unit, a unit's rounds over time, the words to
// practise. Rounds carry their counts, so these read a row per round, not every answer.

#include "progress/answer.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace ws {

class LearnerList;
class StoreSql;

// One row of the report's table: a unit of a pack with any record of the learner. Shares
// are 0..1; absent when the unit has no round of that activity.
struct UnitProgress {
    int book = 0, unit = 0;
    std::optional<double> latestTest, bestTest, latestDictation;
    int familiarWords = 0;  // game words ever marked familiar
    int gameWords = 0;      // the unit's game words, as its latest game round counted them
    // The latest dictation's answers and the unit's words it was begun over: fewer answers
    // when it was left before its end.
    int dictationAnswered = 0, dictationWords = 0;
    QDateTime lastStudied;
    QString pack;  // the RoundKey's pack: empty for the sample pack
};

struct RoundShare {
    Activity activity = Activity::UnitTest;
    QDateTime time;     // the round's last answer
    double share = 0;   // right (at first try) out of the answers given
    int answered = 0;
};

struct PractiseWord {
    QString english, chinese;
    Outcome outcome = Outcome::Wrong;
};

class ReportReads {
public:
    ReportReads(const StoreSql& sql, const LearnerList& learners) : sql_(sql), learners_(learners) {}

    // `learner` 0 reads as the first learner, as RoundKey's does.
    std::vector<UnitProgress> Units(qint64 learner = 0) const;
    std::vector<RoundShare> History(int book, int unit, const QString& pack = {},
                                    qint64 learner = 0) const;  // oldest first
    std::vector<PractiseWord> WordsToPractise(int book, int unit, const QString& pack = {},
                                              qint64 learner = 0) const;

private:
    const StoreSql& sql_;
    const LearnerList& learners_;
};

}  // namespace ws
