// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/todaysreview.h"

#include "progress/progressrecorder.h"

#include <algorithm>

namespace ws {

TodaysReview::TodaysReview(ProgressRecorder& progress, std::function<QDateTime()> now,
                           int sessionWords)
    : progress_(progress),
      now_(now ? std::move(now) : [] { return QDateTime::currentDateTimeUtc(); }),
      sessionWords_(sessionWords > 0 ? sessionWords : kReviewSessionWords),
      learner_(ProgressStore::FirstLearnerName()),
      plan_(std::make_unique<ReviewPlan>(read_.book.words(), QDate())) {}

TodaysReview::~TodaysReview() {
    if (preload_.valid()) preload_.wait();
}

void TodaysReview::ReadInto(Read& read, const std::vector<WordAnswer>& answers, LocalDays& days) {
    for (const WordAnswer& a : answers) {
        read.book.Add(a, days);
        read.lastId = std::max(read.lastId, a.id);
    }
    read.count += static_cast<qint64>(answers.size());
}

void TodaysReview::Preload(const QString& storePath) {
    if (preload_.valid() || read_.lastId > 0) return;
    const QString learner = learner_;
    preload_ = std::async(std::launch::async, [storePath, learner] {
        auto read = std::make_unique<Read>();
        // A connection of this thread's own, read-only; it closes before the thread ends.
        ProgressStore store(storePath);
        if (!store.OpenReadOnly()) return read;
        LocalDays days;
        ReadInto(*read, store.WordAnswers(learner), days);
        return read;
    });
}

const ReviewPlan& TodaysReview::Refresh() {
    progress_.Open();
    plan_.reset();  // it points into the words about to change
    if (preload_.valid()) {
        std::unique_ptr<Read> read = preload_.get();
        read_ = std::move(*read);
    }
    const ProgressStore* store = progress_.store();
    if (!store) {
        read_ = Read();
    } else {
        ReadInto(read_, store->WordAnswers(learner_, read_.lastId), days_);
        // Answers removed (a learner's records), or a read that failed: all again.
        if (store->WordAnswerCount(learner_) != read_.count) {
            read_ = Read();
            ReadInto(read_, store->WordAnswers(learner_), days_);
        }
    }
    plan_ = std::make_unique<ReviewPlan>(read_.book.words(), days_.DayOf(now_()));
    return *plan_;
}

}  // namespace ws
