// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the panels hand their finished answers to. The store is opened once, after the
// window's first paint or at the first answer, whichever comes first. An answer that meets
// a store busy with another program waits in memory and is written, in order, with the
// later ones as soon as the store is free (retried from a timer, each try a few
// milliseconds at most). Only a cause that cannot clear (read-only, a full disk, a damaged
// or foreign file, a newer release's) ends recording for the session: the child is told
// once, with the cause and where the file is, and the program goes on without results.

#include "progress/answerlog.h"
#include "progress/progressstore.h"
#include "progress/session.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace ws {

class Timer;
class TimerFactory;

class ProgressRecorder {
public:
    static constexpr int kRetryMs = 250;
    static constexpr int kLastWaitMs = 3000;  // at the end, for answers still waiting

    // `store` may be null: nothing is kept (tests of panels that do not look at progress).
    // Without `timers`, waiting answers are retried at the next answer only. `session`: the
    // shell's, which outlives this; without one the recorder keys its rounds by one of its own.
    explicit ProgressRecorder(std::unique_ptr<ProgressStore> store = nullptr,
                              std::function<QDateTime()> now = {},
                              TimerFactory* timers = nullptr, Session* session = nullptr);
    ~ProgressRecorder();

    // Shown once, the first time the store turns out unusable; UnavailableText() says why.
    std::function<void()> onUnavailable;

    bool Open();  // true when answers are kept now
    // Where a new round of the open unit belongs: the session's pack and learner.
    RoundKey Key(int book, int unit) const {
        return {Activity::UnitTest, book, unit, 0, session_->pack(), session_->learner()};
    }
    ProgressRound StartRound(const RoundKey& key) { return ProgressRound{key, {}, ++serial_}; }
    // Stamps the time and the answer's id and writes it, or keeps it until the store is
    // free; never throws, never blocks longer than the store's short busy wait.
    void Record(ProgressRound& round, Answer answer);
    // Tries the waiting answers again (the timer does this by itself).
    void Retry();
    size_t Waiting() const { return waiting_.size(); }

    Session& session() { return *session_; }
    const Session& session() const { return *session_; }
    // The records of a pack the chooser renamed follow it, answers still waiting included,
    // and so does the session; false when the store could not take the change.
    bool RenamePack(const QString& from, const QString& to);

    // The open store; null while it is not (yet) usable.
    ProgressStore* store() { return usable() && opened_ ? store_.get() : nullptr; }
    // Where the store is (empty without one), for a reader of its own while it is busy.
    StoreTarget target() const { return store_ ? store_->target() : StoreTarget{}; }
    bool usable() const { return store_ && !failed_; }
    StoreProblem problem() const { return problem_; }
    // "成绩记录无法打开…", with the cause and where the file is.
    QString UnavailableText() const;
    // What the report says in place of the records when store() is null.
    QString UnreadableText() const;

private:
    struct WaitingAnswer {
        RoundKey key;
        quint64 serial = 0;
        Answer answer;
    };
    bool TryOpen();
    void Flush();
    void Unavailable();

    std::unique_ptr<ProgressStore> store_;
    std::function<QDateTime()> now_;
    std::unique_ptr<Timer> retry_;
    std::unique_ptr<Session> ownSession_;
    Session* session_ = nullptr;
    quint64 serial_ = 0;
    bool opened_ = false;
    bool failed_ = false;
    StoreProblem problem_ = StoreProblem::None;
    std::deque<WaitingAnswer> waiting_;
    std::map<quint64, qint64> roundIds_;  // serial → the stored round's id
    std::set<qint64> removed_;            // learners removed this run
};

}  // namespace ws
