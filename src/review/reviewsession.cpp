// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/reviewsession.h"

#include "progress/progressrecorder.h"
#include "review/todaysreview.h"

namespace ws {

// Turns the current plan into a fixed list of words to ask and files each answer under the word's
// own unit. The constructor copies what it needs out of the plan, because the next refresh
// replaces the plan and may change the words it points into.
const ReviewPlan& ReviewSession::PlanOf(TodaysReview& review) { return review.Refresh(); }

ReviewSession::ReviewSession(TodaysReview& review, RoundKey key) : key_(std::move(key)) {
    const ReviewPlan& plan = PlanOf(review);
    nothingDue_ = plan.NothingDueText();
    due_ = plan.DueCount();
    for (const ReviewPlan::Entry& e : plan.Due(review.sessionWords())) {
        const WordPlace place = e.place ? *e.place : WordPlace{};
        words_.push_back({e.word->english, place.chinese, place.section, place.book, place.unit,
                          e.word->english.contains(QLatin1Char(' '))});
    }
    key_.activity = Activity::Review;
    key_.wordCount = static_cast<int>(words_.size());
}

void ReviewSession::Record(ProgressRecorder& progress, size_t index, const Answer& answer) {
    if (index >= words_.size()) return;
    const ReviewWord& w = words_[index];
    // A unit's round starts at its first answer, so units left unanswered get none; later answers
    // with the same book and unit reuse it.
    auto it = rounds_.find({w.book, w.unit});
    if (it == rounds_.end()) {
        RoundKey key = key_;
        key.book = w.book;
        key.unit = w.unit;
        it = rounds_.emplace(std::make_pair(w.book, w.unit), progress.StartRound(key)).first;
    }
    progress.Record(it->second, answer);
}

}  // namespace ws
