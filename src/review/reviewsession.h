// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "今日复习" as one session of dictation: which words it asks (the due ones of today's plan,
// at most the session's count, the most overdue first) and where each answer goes (a review
// round of that word's own unit, one per unit, for the session's learner and pack). Which
// of the learner's memories 今日复习 reads is decided here, in PlanOf, and nowhere else.

#include "progress/answerlog.h"
#include "review/reviewplan.h"

#include <map>
#include <utility>
#include <vector>

namespace ws {

class ProgressRecorder;
class TodaysReview;

struct ReviewWord {
    QString english, chinese;
    int section = 0, book = 0, unit = 0;
    bool phrase = false;  // a phrase's final mark may be left out, as in the unit's dictation
};

class ReviewSession {
public:
    // The plan 今日复习 asks from, as of now: its DueCount() is the button's count.
    static const ReviewPlan& PlanOf(TodaysReview& review);

    // Today's session of `review`; `key` names the learner and the pack (the open unit's).
    ReviewSession(TodaysReview& review, RoundKey key);

    bool empty() const { return words_.empty(); }
    int dueCount() const { return due_; }  // every word due, beyond the session's count too
    const std::vector<ReviewWord>& words() const { return words_; }
    // The session's own key: activity Review, the open unit, its word count.
    const RoundKey& key() const { return key_; }
    // What to say when nothing is due ("明天有 3 个单词要复习").
    const QString& nothingDue() const { return nothingDue_; }
    // The answer to the session's word at `index`, into that word's unit's review round.
    void Record(ProgressRecorder& progress, size_t index, const Answer& answer);

private:
    std::vector<ReviewWord> words_;
    RoundKey key_;
    QString nothingDue_;
    int due_ = 0;
    std::map<std::pair<int, int>, ProgressRound> rounds_;
};

}  // namespace ws
