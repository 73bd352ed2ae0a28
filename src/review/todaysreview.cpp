// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/todaysreview.h"

#include "progress/keptmemory.h"
#include "progress/learnerlist.h"
#include "progress/progressrecorder.h"
#include "progress/reviewreads.h"
#include "progress/session.h"

#include <algorithm>

namespace ws {

TodaysReview::TodaysReview(ProgressRecorder& progress, const Session& session,
                           std::function<QDateTime()> now, int sessionWords)
    : progress_(progress),
      session_(session),
      now_(now ? std::move(now) : [] { return QDateTime::currentDateTimeUtc(); }),
      sessionWords_(sessionWords > 0 ? sessionWords : kReviewSessionWords),
      plan_(std::make_unique<ReviewPlan>(read_.book.words(), QDate())) {}

TodaysReview::~TodaysReview() {
    if (preload_.valid()) preload_.wait();
}

bool TodaysReview::ReadInto(Read& read, const std::vector<WordAnswer>& answers, LocalDays& days,
                            qint64 nowMsecs) {
    bool inOrder = true;
    for (const WordAnswer& a : answers) {
        if (inOrder && std::min(a.msecs, nowMsecs) < read.book.LastMSecsOf(a)) inOrder = false;
        read.book.Add(a, days, nowMsecs);
        read.lastId = std::max(read.lastId, a.id);
    }
    read.count += static_cast<qint64>(answers.size());
    return inOrder;
}

bool TodaysReview::Restore(Read& read, const ProgressStore& store, const LocalDays& days) {
    const std::optional<StoredMemories> m = store.memory().Read(read.learner);
    // Days counted in another zone, or a folded answer gone: the answers decide again.
    if (!m || m->lastAnswerId <= 0 || m->zone != QString::fromUtf8(days.zone().id()) ||
        store.review().LearnerLastAnswerId(read.learner) < m->lastAnswerId)
        return false;
    if (!read.book.Restore(read.learner, m->learner, m->words)) return false;
    read.lastId = read.storedId = m->lastAnswerId;
    read.count = m->answers;
    return true;
}

void TodaysReview::Preload(const QString& storePath) {
    if (preload_.valid() || read_.lastId > 0) return;
    const qint64 learner = session_.learner();
    const qint64 now = now_().toMSecsSinceEpoch();
    preload_ = std::async(std::launch::async, [storePath, learner, now] {
        auto read = std::make_unique<Read>();
        // A connection of this thread's own, read-only; it closes before the thread ends.
        ProgressStore store(storePath);
        if (!store.OpenReadOnly()) return read;
        read->learner = learner > 0 ? learner : store.learners().First();
        LocalDays days;
        const bool restored = Restore(*read, store, days);
        if (!ReadInto(*read, store.review().LearnerHistory(read->learner, read->lastId), days, now) &&
            restored) {
            *read = Read{read->learner, {}, 0, 0};
            ReadInto(*read, store.review().LearnerHistory(read->learner), days, now);
        }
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
    ProgressStore* store = progress_.store();
    if (!store) {
        read_ = Read();
    } else {
        const qint64 learner = session_.learner() > 0 ? session_.learner() : store->learners().First();
        if (learner != read_.learner) read_ = Read{learner, {}, 0, 0};  // another child chosen
        const qint64 now = now_().toMSecsSinceEpoch();
        if (read_.lastId == 0) Restore(read_, *store, days_);
        const bool whole = read_.lastId == 0;
        const bool inOrder = ReadInto(read_, store->review().LearnerHistory(learner, read_.lastId), days_, now);
        // Answers removed (a learner's records), one older than those folded, or a read that
        // failed: all again. A read of everything just made has nothing to compare against.
        if (!whole && (!inOrder || store->review().LearnerAnswerCount(learner) != read_.count)) {
            read_ = Read{learner, {}, 0, 0};
            ReadInto(read_, store->review().LearnerHistory(learner), days_, now);
        }
        // Once a run: later answers are folded here and join the cache at the next run's
        // first read. A cache that cannot be written only makes that read longer.
        if (!read_.stored && read_.lastId > 0 && read_.lastId != read_.storedId) {
            store->memory().Write(learner, {read_.lastId, read_.count,
                                           QString::fromUtf8(days_.zone().id()), {},
                                           read_.book.Stored()});
            read_.storedId = read_.lastId;
        }
        read_.stored = true;
    }
    plan_ = std::make_unique<ReviewPlan>(read_.book.words(), days_.DayOf(now_()), session_.pack());
    return *plan_;
}

}  // namespace ws
