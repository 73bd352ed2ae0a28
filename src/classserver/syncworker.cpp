// SPDX-License-Identifier: GPL-3.0-or-later
#include "classserver/syncworker.h"

#include "classserver/answersender.h"
#include "classserver/servertexts.h"
#include "progress/outbox.h"

#include <chrono>

namespace ws {

// Runs one background thread that sends the queue and reports how it went. Start launches Run,
// which in each turn opens the store if need be, sends, counts what is left and emits StateChanged
// if the count or the reach changed. It then sleeps on wake_ until the pause ends, SendNow is
// called or the destructor sets stop_. mutex_ guards stop_, now_ and sender_, while unsent_ is
// atomic and read without it.
SyncWorker::SyncWorker(ServerConfig config, QString storePath, QObject* parent,
                       std::chrono::milliseconds idleLink)
    : QObject(parent), config_(std::move(config)), storePath_(std::move(storePath)),
      idleLink_(idleLink) {}

SyncWorker::~SyncWorker() {
    {
        // Holding the lock keeps Run from destroying the sender during Stop. It is released before
        // the join, because Run needs it to finish.
        std::lock_guard lock(mutex_);
        stop_ = true;
        if (sender_) sender_->Stop();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SyncWorker::Start() {
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
}

void SyncWorker::SendNow() {
    {
        std::lock_guard lock(mutex_);
        now_ = true;
    }
    wake_.notify_all();
}

QString SyncWorker::Mark() const {
    const qint64 n = unsent_;
    if (n < 0) return ServerTexts::Unsynced(-1);
    return n == 0 ? ServerTexts::Synced() : ServerTexts::Unsynced(n);
}

void SyncWorker::Run() {
    using namespace std::chrono_literals;
    Outbox queue(storePath_);
    QString error;
    AnswerSender sender(config_, queue);
    {
        std::lock_guard lock(mutex_);
        // A stop that came before the sender was registered had nothing to call Stop on, so it is
        // noticed here.
        if (stop_) return;
        sender_ = &sender;
    }
    // Declared after sender and so destroyed before it: sender_ is null by the time the sender
    // goes.
    struct Unregister {
        SyncWorker* worker;
        ~Unregister() {
            std::lock_guard lock(worker->mutex_);
            worker->sender_ = nullptr;
        }
    } unregister{this};
    auto idleSince = std::chrono::steady_clock::now();
    // Failed turns make this 2, 4, 8, 16 and then 30 seconds; a turn that reaches the server, or
    // SendNow, sets it back to 1.
    auto pause = 1s;
    bool learnersKept = false;
    qint64 lastCount = -1;
    bool lastReached = true;
    for (;;) {
        bool reached = false;
        // The store may still be being made or upgraded by the window's thread.
        const bool open = queue.Open(&error);
        if (open) {
            const SendResult r = sender.SendAll(false);
            reached = r.reached;
            error = r.error;
            // Learners are fetched once per stretch of contact. A failed fetch counts as not
            // reached, so it is tried again.
            if (reached && !learnersKept) reached = learnersKept = sender.RefreshLearners(&error);
        }
        const qint64 count = open ? queue.Count() : -1;
        unsent_ = count;
        const auto now = std::chrono::steady_clock::now();
        if (count != 0) idleSince = now;
        else if (sender.connected() && now - idleSince >= idleLink_) sender.Disconnect();
        if (count != lastCount || reached != lastReached)
            emit StateChanged(unsent_, reached, error);
        lastCount = count;
        lastReached = reached;
        // A server away is asked again less and less often, up to every half minute.
        pause = reached ? 1s : std::min<std::chrono::seconds>(pause * 2, 30s);
        if (!reached) learnersKept = false;
        std::unique_lock lock(mutex_);
        const auto wait = sender.connected() && count == 0
                              ? std::min<std::chrono::milliseconds>(pause, idleLink_)
                              : std::chrono::milliseconds(pause);
        wake_.wait_for(lock, wait, [this] { return stop_ || now_; });
        if (stop_) return;
        if (now_) pause = 1s;
        now_ = false;
    }
}

}  // namespace ws
