// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One learner's review as of one day: the words whose spelling is due (most overdue, the
// lowest chance of recall, first), what is due in the days ahead, the words most likely
// forgotten, and those recognised but not yet spelt. A word only ever recognised is never
// due: the review asks for spelling, and its count is the words it asks.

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
        double retrievability = 0;  // today, of the spelling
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
    // Every spelt word, the lowest retrievability first.
    std::vector<Entry> Weakest(int max) const;
    // Words whose meaning the child knows today (recognition not due) but whose spelling was
    // never answered or is due: never spelt first, then the lowest spelling retrievability.
    std::vector<Entry> RecognisedNotSpelt(int max) const;
    // What the review says when nothing is due: "明天有 3 个单词要复习".
    QString NothingDueText() const;

private:
    QDate today_;
    std::vector<Entry> all_;  // lowest retrievability first
    std::vector<Entry> due_;  // the same order
    std::vector<Entry> recognised_;
};

}  // namespace ws
