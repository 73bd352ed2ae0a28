// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "今日复习": the chosen learner's plan as of today, read from the progress store when asked.
// The dictation panel and the report share one, so both show the same count.

#include "review/reviewplan.h"

#include <QDateTime>

#include <functional>
#include <memory>

namespace ws {

class ProgressRecorder;

class TodaysReview {
public:
    // `now` in UTC; the current time when empty. `sessionWords`: at most so many a session.
    explicit TodaysReview(ProgressRecorder& progress, std::function<QDateTime()> now = {},
                          int sessionWords = kReviewSessionWords);
    ~TodaysReview();

    // Reads the learner's answers again (after a round, on opening a panel).
    const ReviewPlan& Refresh();
    const ReviewPlan& plan() const { return *plan_; }
    int sessionWords() const { return sessionWords_; }
    void SetLearner(const QString& name) { learner_ = name; }
    const QString& learner() const { return learner_; }

private:
    ProgressRecorder& progress_;
    std::function<QDateTime()> now_;
    int sessionWords_;
    QString learner_;
    LocalDays days_;
    std::vector<LearnerWord> words_;
    std::unique_ptr<ReviewPlan> plan_;
};

}  // namespace ws
