// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "今日复习": the chosen learner's plan as of today. The dictation panel and the report share
// one, so both show the same count. The words' memory is read from the progress store once
// (on a thread of its own when Preload is called after the window's first paint); every
// Refresh after that reads only the answers written since, so opening a panel or the report
// costs a few milliseconds whatever the number of answers kept. What was folded is kept in
// the store, so the first read of a run takes the words and only the answers written since.

#include "review/reviewplan.h"

#include <QDateTime>

#include <functional>
#include <future>
#include <memory>

namespace ws {

class ProgressRecorder;
class Session;

class TodaysReview {
public:
    // The plan is the learner's and the pack's of `session`, from the answers of the store
    // `progress` writes to; both outlive this. `now` in UTC; the current time when empty.
    // `sessionWords`: at most so many a session.
    TodaysReview(ProgressRecorder& progress, const Session& session,
                 std::function<QDateTime()> now = {}, int sessionWords = kReviewSessionWords);
    ~TodaysReview();

    // Starts the first read of the store at `storePath` on its own thread, for the session's
    // learner.
    void Preload(const QString& storePath);
    // The plan as of now for the session's learner and pack, with every answer written so far.
    const ReviewPlan& Refresh();
    const ReviewPlan& plan() const { return *plan_; }
    int sessionWords() const { return sessionWords_; }

private:
    struct Read {
        qint64 learner = -1;  // whose answers these are
        WordBook book;
        qint64 lastId = 0, count = 0;
        qint64 storedId = 0;  // the last answer the store's cache holds folded
        bool stored = false;  // the cache was brought up to date this run
    };
    // False when an answer is older than one already folded of its word (another copy of the
    // program, a clock set back): that word's memory then needs its answers in time order.
    static bool ReadInto(Read& read, const std::vector<WordAnswer>& answers, LocalDays& days,
                         qint64 nowMsecs);
    // The store's cache of the learner's words, when it can be trusted for `days`.
    static bool Restore(Read& read, const ProgressStore& store, const LocalDays& days);

    ProgressRecorder& progress_;
    const Session& session_;
    std::function<QDateTime()> now_;
    int sessionWords_;
    LocalDays days_;
    Read read_;
    std::future<std::unique_ptr<Read>> preload_;
    std::unique_ptr<ReviewPlan> plan_;
};

}  // namespace ws
