// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sends the queue to the class's server in batches, each one server transaction whose
// inserts skip what the server already has, so a batch sent twice (the commit's answer lost
// with the link) is stored once. Answers leave the queue only after the server's commit.
// A batch the server refuses for its data is sent again one answer at a time: the others
// arrive, the refused one stays queued with the server's words. Blocking: it runs on the
// sync thread or in `--sync`, never on the window's thread.

#include "classserver/serverconfig.h"
#include "classserver/serverlink.h"
#include "platform/socketwait.h"

#include <QString>

#include <atomic>
#include <functional>

namespace ws {

class Outbox;
struct QueuedAnswer;

struct SendResult {
    qint64 sent = 0;     // answers the server committed (new or already there)
    qint64 refused = 0;  // answers it refused, kept in the queue
    bool reached = true; // false: no connection, or it broke
    QString error;       // why not reached, or the first refusal
    qint64 longestWaitMs = 0;  // from recording to the server's commit, of the sent ones
};

class AnswerSender {
public:
    static constexpr int kBatch = 200;

    AnswerSender(ServerConfig config, Outbox& queue);
    ~AnswerSender();
    AnswerSender(const AnswerSender&) = delete;
    AnswerSender& operator=(const AnswerSender&) = delete;

    // One batch of the oldest queued answers.
    SendResult SendBatch(bool withRefused = false);
    // Batches until the queue is empty (refused ones tried once each), or the link fails.
    SendResult SendAll(bool withRefused);
    // The class's learners on the server, kept in the queue's store for offline times.
    bool RefreshLearners(QString* error);
    // Connects and finds the class, sending nothing: whether this computer reaches it.
    bool Reach(QString* error) { return Connect(error); }
    // Gives up the link (the queue empty a while: no backend held for nothing).
    void Disconnect() { Drop(); }
    bool connected() const { return classId_ != 0 && link_.IsOpen(); }
    // From any thread: the batch in flight is given up (it stays queued) and no other
    // starts. For good: the program is closing.
    void Stop();

    // Called between a batch's inserts and its commit (tests stop the server there).
    std::function<void()> beforeCommit;

private:
    bool Connect(QString* error);
    void Drop();
    // RoundTaken: the server has a round of this id with other content (`*takenRound` the
    // local round's id).
    enum class Outcome { Committed, Refused, RoundTaken, LinkLost };
    Outcome Insert(const std::vector<QueuedAnswer>& items, QString* error, qint64* takenRound);

    ServerConfig config_;
    Outbox& queue_;
    WaitBreaker breaker_;
    std::atomic<bool> stopped_{false};
    ServerLink link_;
    qint64 classId_ = 0;
};

}  // namespace ws
