// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One learner's review as of one day: the words due (most overdue, the lowest chance of
// recall, first), what is due in the days ahead, and the words most likely forgotten.

#include "review/learnerwords.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace ws {

inline constexpr int kReviewSessionWords = 20;  // the default of the setting

class ReviewPlan {
public:
    struct Entry {
        const LearnerWord* word = nullptr;
        double retrievability = 0;  // today
        const WordPlace* place = nullptr;  // in the plan's pack, or where last answered
    };

    // `words` of one learner; the plan points into them, so they must outlive it. `pack`:
    // only the words answered in that pack (the open one); every word when absent.
    ReviewPlan(const std::vector<LearnerWord>& words, QDate today,
               std::optional<QString> pack = std::nullopt);

    QDate today() const { return today_; }
    int DueCount() const { return static_cast<int>(due_.size()); }
    // The session's words: at most `max` of the due ones, lowest retrievability first.
    std::vector<Entry> Due(int max) const;
    // Due today or earlier, or on one of the next `days - 1` days.
    int DueWithin(int days) const;
    // Reviews falling due on each of the next 14 days; today's count holds the overdue ones.
    std::array<int, 14> DuePerDay() const;
    // Every answered word, the lowest retrievability first.
    std::vector<Entry> Weakest(int max) const;
    // What the review says when nothing is due: "明天有 3 个单词要复习".
    QString NothingDueText() const;

private:
    QDate today_;
    std::vector<Entry> all_;  // lowest retrievability first
    std::vector<Entry> due_;  // the same order
};

}  // namespace ws
