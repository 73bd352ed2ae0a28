// SPDX-License-Identifier: GPL-3.0-or-later
#include "classserver/answersender.h"
#include "localstore.h"
#include "progress/answerlog.h"
#include "progress/learnerlist.h"
#include "progress/outbox.h"
#include "serverrig.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace ws {
namespace {

using test::LocalStore;
using test::ServerRig;

// Every answer once: as many rows as answers recorded, no key twice.
void ExpectOnServerOnce(ServerRig& rig, int recorded) {
    EXPECT_EQ(rig.Scalar(QStringLiteral("SELECT count(*) || '/' || count(DISTINCT uid) || '/' ||"
                                        " count(DISTINCT english) FROM wordstudy.answer")),
              QStringLiteral("%1/%1/%1").arg(recorded));
}

class Sending : public test::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(local_.ok());
        queue_ = std::make_unique<Outbox>(local_.path());
        QString error;
        ASSERT_TRUE(queue_->Open(&error)) << error.toStdString();
    }
    void TearDown() override {
        if (server_ && !server_->running()) server_->Start();
    }
    LocalStore local_;
    std::unique_ptr<Outbox> queue_;
};

TEST_F(Sending, EveryAnswerArrivesOnceWithItsRoundAndLearner) {
    local_.Record(450);
    AnswerSender sender(rig_->Config(), *queue_);
    const SendResult r = sender.SendAll(false);
    EXPECT_TRUE(r.reached) << r.error.toStdString();
    EXPECT_EQ(r.sent, 450);
    EXPECT_EQ(queue_->Count(), 0);
    ExpectOnServerOnce(*rig_, 450);
    EXPECT_EQ(rig_->Scalar(QStringLiteral("SELECT count(*) || ' ' || min(learner) || ' ' || min(activity)"
                                          " FROM wordstudy.study_round")),
              QStringLiteral("1 我 dictation"));
    // The answer's time arrives as the instant it was.
    EXPECT_EQ(rig_->Scalar(QStringLiteral("SELECT count(*) FROM wordstudy.answer"
                                          " WHERE abs(extract(epoch FROM received_at - answered_at)) > 600")),
              QStringLiteral("0"));
    // Each answer keeps on the server the id the computer gave it.
    EXPECT_EQ(rig_->Scalar(QStringLiteral("SELECT count(*) FROM wordstudy.answer"
                                          " WHERE uid ~ '^[0-9a-f]{8}-[0-9a-f]{4}-7'")),
              QStringLiteral("450"));
    // A child of the class who answered elsewhere is in this computer's learner list.
    rig_->Scalar(QStringLiteral("INSERT INTO wordstudy.learner (class_id, uid, name) VALUES (1, 'u1', '小红'), (2, 'u2', '别班')"));
    QString error;
    ASSERT_TRUE(sender.RefreshLearners(&error)) << error.toStdString();
    EXPECT_EQ(queue_->Learners(), (QStringList{QStringLiteral("小红"), QStringLiteral("我")}));
    QStringList local;
    for (const Learner& l : local_.store.learners().All()) local << l.name;
    EXPECT_EQ(local, (QStringList{QStringLiteral("我"), QStringLiteral("小红")}));
}

// A batch whose commit answer was lost goes again: the server keeps the first copy only.
TEST_F(Sending, ABatchSentTwiceIsStoredOnce) {
    local_.Record(30);
    AnswerSender sender(rig_->Config(), *queue_);
    ASSERT_EQ(sender.SendAll(false).sent, 30);
    test::QueryLocal(local_.path(), QStringLiteral("INSERT INTO sync_outbox (answer_id, queued_at)"
                                                   " SELECT id, answered_at FROM answer"));
    ASSERT_EQ(queue_->Count(), 30);
    EXPECT_EQ(sender.SendAll(false).sent, 30);
    ExpectOnServerOnce(*rig_, 30);
}

TEST_F(Sending, AnswersKeptBeforeJoiningGoToo) {
    LocalStore before;
    before.Record(12);
    Outbox queue(before.path());
    QString error;
    ASSERT_TRUE(queue.Open(&error));
    before.Record(3);
    AnswerSender sender(rig_->Config(), queue);
    EXPECT_EQ(sender.SendAll(false).sent, 15);
    ExpectOnServerOnce(*rig_, 15);
}

// A store of the previous release is joined only once the program has upgraded it, so every
// round reaches the server with its learner and pack.
TEST_F(Sending, AnOldStoreIsJoinedAfterItsUpgrade) {
    QTemporaryDir tmp;
    const QString old = tmp.filePath(QStringLiteral("v1.sqlite"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(WS_SOURCE_DIR "/tests/progress/fixtures/progress-v1.sqlite"), old));
    QFile::setPermissions(old, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        Outbox early(old);
        QString error;
        EXPECT_FALSE(early.Open(&error));
    }
    EXPECT_FALSE(test::QueryLocalValue(old, QStringLiteral("SELECT count(*) FROM sqlite_master"
                                                           " WHERE name LIKE 'sync%'"))
                     .toInt());
    ProgressStore store(old, QStringLiteral("旧词库"));
    ASSERT_TRUE(store.Open()) << store.LastError().toStdString();
    const qint64 kept = store.log().AnswerCount();
    ASSERT_GT(kept, 0);
    Outbox queue(old);
    QString error;
    ASSERT_TRUE(queue.Open(&error)) << error.toStdString();
    AnswerSender sender(rig_->Config(), queue);
    EXPECT_EQ(sender.SendAll(false).sent, kept);
    EXPECT_EQ(rig_->Scalar(QStringLiteral("SELECT string_agg(DISTINCT learner || '/' || pack, ',')"
                                          " FROM wordstudy.study_round")),
              QStringLiteral("我/旧词库"));
}

TEST_F(Sending, ARefusedAnswerStaysQueuedAndTheRestArrive) {
    rig_->Scalar(QStringLiteral(
        "CREATE FUNCTION wordstudy.refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
        " IF NEW.english = 'w7' THEN RAISE EXCEPTION 'no w7 here'; END IF; RETURN NEW; END $$;"
        "CREATE TRIGGER refuse BEFORE INSERT ON wordstudy.answer FOR EACH ROW"
        " EXECUTE FUNCTION wordstudy.refuse();"));
    local_.Record(20);
    AnswerSender sender(rig_->Config(), *queue_);
    SendResult r = sender.SendAll(false);
    EXPECT_TRUE(r.reached);
    EXPECT_EQ(r.sent, 19);
    EXPECT_EQ(r.refused, 1);
    EXPECT_TRUE(r.error.contains(QStringLiteral("no w7 here"))) << r.error.toStdString();
    EXPECT_EQ(queue_->Count(), 1);
    EXPECT_EQ(queue_->RefusedCount(), 1);
    // Later answers are not held up by it, and it is tried again only when asked.
    local_.Record(5);
    r = sender.SendAll(false);
    EXPECT_EQ(r.sent, 5);
    EXPECT_EQ(r.refused, 0);
    rig_->Scalar(QStringLiteral("DROP TRIGGER refuse ON wordstudy.answer"));
    r = sender.SendAll(true);
    EXPECT_EQ(r.sent, 1);
    EXPECT_EQ(queue_->Count(), 0);
    ExpectOnServerOnce(*rig_, 25);
}

TEST_F(Sending, NoServerKeepsTheQueueAndSaysWhy) {
    local_.Record(10);
    ServerConfig config = rig_->Config();
    server_->Stop(true);
    AnswerSender sender(config, *queue_);
    const SendResult r = sender.SendAll(false);
    EXPECT_FALSE(r.reached);
    EXPECT_EQ(r.sent, 0);
    EXPECT_TRUE(r.error.contains(QStringLiteral("连不上学校服务器"))) << r.error.toStdString();
    EXPECT_EQ(queue_->Count(), 10);
    ASSERT_TRUE(server_->Start());
    EXPECT_EQ(sender.SendAll(false).sent, 10);
    ExpectOnServerOnce(*rig_, 10);
}

TEST_F(Sending, AnotherClassOrAWrongRoleSendsNothing) {
    local_.Record(4);
    AnswerSender sender(rig_->Config(QStringLiteral("ws_c3"), QStringLiteral("三年二班")), *queue_);
    const SendResult r = sender.SendAll(false);
    EXPECT_FALSE(r.reached);
    EXPECT_TRUE(r.error.contains(QStringLiteral("三年二班"))) << r.error.toStdString();
    EXPECT_EQ(queue_->Count(), 4);
    EXPECT_EQ(rig_->Scalar(QStringLiteral("SELECT count(*) FROM wordstudy.answer")), QStringLiteral("0"));
}

// The local store cannot be written after the server's commit (another program holds it):
// the send stops rather than going round, and the answers that go again are stored once.
TEST_F(Sending, AQueueThatCannotBeEmptiedStopsTheSendAndNothingIsStoredTwice) {
    local_.Record(AnswerSender::kBatch + 5);
    QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
    holder.setDatabaseName(local_.path());
    ASSERT_TRUE(holder.open());
    AnswerSender sender(rig_->Config(), *queue_);
    sender.beforeCommit = [&] { QSqlQuery(holder).exec(QStringLiteral("BEGIN IMMEDIATE")); };
    const SendResult held = sender.SendAll(false);
    EXPECT_FALSE(held.reached);
    EXPECT_EQ(held.sent, AnswerSender::kBatch);
    QSqlQuery(holder).exec(QStringLiteral("ROLLBACK"));
    holder.close();
    holder = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    sender.beforeCommit = nullptr;
    EXPECT_EQ(queue_->Count(), local_.recorded);
    EXPECT_TRUE(sender.SendAll(false).reached);
    EXPECT_EQ(queue_->Count(), 0);
    ExpectOnServerOnce(*rig_, local_.recorded);
}

// What happens to a batch between its inserts and its commit; each ends, after the next
// send, with every answer on the server exactly once.
struct Fault {
    const char* name;
    void (*act)(test::PgServer& server, const QString& database);
};

class BatchFault : public Sending, public ::testing::WithParamInterface<Fault> {};

TEST_P(BatchFault, EndsWithEveryAnswerOnce) {
    local_.Record(2 * AnswerSender::kBatch + 17);
    AnswerSender sender(rig_->Config(), *queue_);
    int batches = 0;
    sender.beforeCommit = [&] {
        if (++batches == 2) GetParam().act(*server_, rig_->database());
    };
    const SendResult first = sender.SendAll(false);
    EXPECT_FALSE(first.reached);
    EXPECT_EQ(first.sent, AnswerSender::kBatch);
    if (!server_->running()) ASSERT_TRUE(server_->Start());
    sender.beforeCommit = nullptr;
    const SendResult rest = sender.SendAll(false);
    EXPECT_TRUE(rest.reached) << rest.error.toStdString();
    EXPECT_EQ(queue_->Count(), 0);
    ExpectOnServerOnce(*rig_, local_.recorded);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BatchFault,
    ::testing::Values(Fault{"server_stopped",
                            [](test::PgServer& s, const QString&) { s.Stop(true); }},
                      Fault{"backend_terminated",
                            [](test::PgServer& s, const QString& db) { s.TerminateBackends(db); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The program killed in the middle of a batch: the next run finds the queue as it was and
// sends it; nothing of the killed batch was committed, nothing arrives twice.
TEST_F(Sending, AProgramKilledMidBatchLosesNothing) {
    local_.Record(AnswerSender::kBatch + 40);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(ready[0]);
        Outbox queue(local_.path());
        QString error;
        queue.Open(&error);
        AnswerSender sender(rig_->Config(), queue);
        int batches = 0;
        sender.beforeCommit = [&] {
            if (++batches < 2) return;
            (void)!::write(ready[1], "k", 1);
            ::pause();
        };
        sender.SendAll(false);
        ::_exit(3);
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(ready[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(queue_->Count(), local_.recorded - AnswerSender::kBatch);
    AnswerSender sender(rig_->Config(), *queue_);
    EXPECT_EQ(sender.SendAll(false).sent, local_.recorded - AnswerSender::kBatch);
    ExpectOnServerOnce(*rig_, local_.recorded);
}

// A computer killed while the child answers: whatever the store kept is queued, exactly
// those answers, and all of them arrive.
TEST_F(Sending, TheQueueAfterACrashHoldsEveryKeptAnswer) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        test::LocalStore* crashed = &local_;
        crashed->Record(20);
        // Dies between two answers' writes, as a power button would leave it.
        std::thread([] {
            ::usleep(30000);
            ::kill(::getpid(), SIGKILL);
        }).detach();
        crashed->Record(100000);
        ::_exit(3);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    Outbox queue(local_.path());
    QString error;
    ASSERT_TRUE(queue.Open(&error));
    ProgressStore reopened(local_.path());
    ASSERT_TRUE(reopened.Open());
    const qint64 kept = reopened.log().AnswerCount();
    EXPECT_GT(kept, 20);
    EXPECT_EQ(queue.Count(), kept);
    AnswerSender sender(rig_->Config(), queue);
    EXPECT_EQ(sender.SendAll(false).sent, kept);
    ExpectOnServerOnce(*rig_, int(kept));
}

}  // namespace
}  // namespace ws
