// SPDX-License-Identifier: GPL-3.0-or-later
// The sending thread as the window lives with it: closing ends it at once whatever the
// network does, and an empty queue holds no server backend.
#include "classserver/answersender.h"
#include "progress/outbox.h"
#include "classserver/syncworker.h"
#include "linkcutter.h"
#include "localstore.h"
#include "serverrig.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>

namespace ws {
namespace {

using namespace std::chrono_literals;

// Polls `done` until it holds or `limit` passes.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limit.count()) return false;
        QThread::msleep(20);
    }
    return true;
}

struct CloseCase {
    const char* name;
    int queued;
    enum { CutBeforeStart, CutMidBatch, Reachable } link;
};

class Closing : public test::ServerTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(Closing, EndsWithinASecondAndKeepsWhatWasNotSent) {
    if (IsSkipped() || HasFatalFailure()) return;
    test::LocalStore local;
    ASSERT_TRUE(local.ok());
    test::LinkCutter cutter(server_->port());
    ServerConfig config = rig_->Config();
    config.port = cutter.port();
    const CloseCase& c = GetParam();
    if (c.link != CloseCase::CutMidBatch) local.Record(c.queued);
    if (c.link == CloseCase::CutBeforeStart) cutter.Cut();
    auto worker = std::make_unique<SyncWorker>(config, local.path());
    worker->Start();
    switch (c.link) {
    case CloseCase::CutBeforeStart:
        // Its start-up packet is on the way and gets no answer.
        ASSERT_TRUE(WaitFor([&] { return cutter.held(); }, 10s));
        break;
    case CloseCase::CutMidBatch:
        // Linked and idle, then the link goes dark and answers come.
        ASSERT_TRUE(WaitFor([&] {
            return rig_->Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE"
                                               " usename = 'ws_c2' AND state = 'idle' AND datname = '%1'")
                                    .arg(rig_->database())) != QLatin1String("0");
        }, 10s));
        cutter.Cut();
        local.Record(c.queued);
        ASSERT_TRUE(WaitFor([&] { return cutter.held(); }, 10s));
        break;
    case CloseCase::Reachable:
        ASSERT_TRUE(WaitFor([&] {
            return rig_->Scalar(QStringLiteral("SELECT count(*) > 0 FROM wordstudy.answer")) ==
                   QLatin1String("t");
        }, 10s));
        break;
    }
    QElapsedTimer t;
    t.start();
    worker.reset();
    const qint64 ms = t.elapsed();
    std::printf("closing, %s, %d queued: %lld ms\n", c.name, c.queued, static_cast<long long>(ms));
    // The link's own timeouts are 5 s to connect and 10 s for an unanswered write.
    EXPECT_LT(ms, 1000);
    // What did not arrive is still queued, and goes once the link is back.
    Outbox queue(local.path());
    QString error;
    ASSERT_TRUE(queue.Open(&error)) << error.toStdString();
    const qint64 arrived =
        rig_->Scalar(QStringLiteral("SELECT count(*) FROM wordstudy.answer")).toLongLong();
    EXPECT_EQ(queue.Count() + arrived, c.queued);
    AnswerSender sender(rig_->Config(), queue);
    EXPECT_TRUE(sender.SendAll(false).reached);
    EXPECT_EQ(rig_->Scalar(QStringLiteral("SELECT count(*) || '/' || count(DISTINCT uid)"
                                          " FROM wordstudy.answer")),
              QStringLiteral("%1/%1").arg(c.queued));
}

INSTANTIATE_TEST_SUITE_P(
    Links, Closing,
    ::testing::Values(CloseCase{"partition_while_connecting", 10, CloseCase::CutBeforeStart},
                      CloseCase{"partition_mid_batch", 3000, CloseCase::CutMidBatch},
                      CloseCase{"sending_3000", 3000, CloseCase::Reachable}),
    [](const auto& info) { return std::string(info.param.name); });

class IdleLink : public test::ServerTest {};

TEST_F(IdleLink, AnEmptyQueueHoldsNoBackend) {
    if (IsSkipped() || HasFatalFailure()) return;
    test::LocalStore local;
    ASSERT_TRUE(local.ok());
    const QString backends = QStringLiteral("SELECT count(*) FROM pg_stat_activity"
                                            " WHERE usename = 'ws_c2' AND datname = '%1'")
                                 .arg(rig_->database());
    local.Record(5);
    SyncWorker worker(rig_->Config(), local.path(), nullptr, 300ms);
    worker.Start();
    ASSERT_TRUE(WaitFor([&] { return worker.unsent() == 0; }, 10s));
    EXPECT_EQ(rig_->Scalar(QStringLiteral("SELECT count(*) FROM wordstudy.answer")), QStringLiteral("5"));
    EXPECT_TRUE(WaitFor([&] { return rig_->Scalar(backends) == QLatin1String("0"); }, 10s))
        << rig_->Scalar(backends).toStdString();
    // A new answer links again, and the link goes again once it is sent.
    local.Record(1);
    EXPECT_TRUE(WaitFor([&] {
        return rig_->Scalar(QStringLiteral("SELECT count(*) FROM wordstudy.answer")) == QLatin1String("6");
    }, 10s));
    EXPECT_TRUE(WaitFor([&] { return rig_->Scalar(backends) == QLatin1String("0"); }, 10s));
}

}  // namespace
}  // namespace ws
