// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/todaysreview.h"

#include "progress/progressrecorder.h"

namespace ws {

TodaysReview::TodaysReview(ProgressRecorder& progress, std::function<QDateTime()> now,
                           int sessionWords)
    : progress_(progress),
      now_(now ? std::move(now) : [] { return QDateTime::currentDateTimeUtc(); }),
      sessionWords_(sessionWords > 0 ? sessionWords : kReviewSessionWords),
      learner_(ProgressStore::FirstLearnerName()),
      plan_(std::make_unique<ReviewPlan>(words_, QDate())) {}

TodaysReview::~TodaysReview() = default;

const ReviewPlan& TodaysReview::Refresh() {
    progress_.Open();
    plan_.reset();  // it points into the words about to be replaced
    const ProgressStore* store = progress_.store();
    words_ = store ? LearnerWords(store->WordAnswers(learner_), days_) : std::vector<LearnerWord>{};
    plan_ = std::make_unique<ReviewPlan>(words_, days_.DayOf(now_()));
    return *plan_;
}

}  // namespace ws
