// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The thread that keeps sending the queue while the program runs. Recording an answer
// never waits for it: the answer's local commit queues it, and this thread looks at the
// queue every second (less often while the server is away) on connections of its own.

#include "classserver/serverconfig.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace ws {

class AnswerSender;

class SyncWorker : public QObject {
    Q_OBJECT
public:
    // With the queue empty this long the link is given up, so a room of computers with the
    // window open all day holds no server backends for nothing.
    static constexpr std::chrono::seconds kIdleLink{60};

    SyncWorker(ServerConfig config, QString storePath, QObject* parent = nullptr,
               std::chrono::milliseconds idleLink = kIdleLink);
    // Ends at once whatever the network does: the batch in flight is given up and stays
    // queued (the server skips what it already has when it comes again).
    ~SyncWorker() override;

    void Start();
    // Looks at the queue now rather than at the next pause's end (a server away included).
    void SendNow();
    qint64 unsent() const { return unsent_; }
    // "已同步" or "未同步: N" ("未同步" before the first look).
    QString Mark() const;

signals:
    // On the receiver's thread; `reached` false while the server cannot be reached.
    void StateChanged(qint64 unsent, bool reached, const QString& error);

private:
    void Run();

    ServerConfig config_;
    QString storePath_;
    std::chrono::milliseconds idleLink_;
    AnswerSender* sender_ = nullptr;  // the thread's own, under mutex_
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool now_ = false;
    std::atomic<qint64> unsent_{-1};  // -1 until the first look at the queue
};

}  // namespace ws
