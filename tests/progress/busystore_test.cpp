// SPDX-License-Identifier: GPL-3.0-or-later
// A store another program holds locked keeps every answer: they wait in memory and are
// written once, in order, when it is free. Only causes that cannot clear end recording.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <future>
#include <thread>

#include "fakes.h"
#include "progress/answerlog.h"
#include "progress/progressrecorder.h"
#include "progress/storeproblem.h"
#include "progresstest.h"

namespace ws::test {
namespace {

// Another program's connection holding the write lock, as `sqlite3` with BEGIN EXCLUSIVE.
class Holder {
public:
    // BEGIN EXCLUSIVE takes the lock immediately, where a plain BEGIN would wait for the first
    // statement, so the file is locked once the constructor returns. The query is a temporary, but
    // the transaction belongs to the registered connection and outlives it.
    explicit Holder(const QString& path) {
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "holder");
        d.setDatabaseName(path);
        EXPECT_TRUE(d.open());
        EXPECT_TRUE(QSqlQuery(d).exec("BEGIN EXCLUSIVE"));
    }
    ~Holder() { Release(); }
    void Release() {
        // The connection's registration doubles as the flag for a held lock, so a test may call
        // Release() itself and the destructor's second call then does nothing.
        if (!QSqlDatabase::contains("holder")) return;
        {
            // This handle must be gone before removeDatabase(), which warns about a connection
            // still in use if a copy is alive; hence the inner block.
            QSqlDatabase d = QSqlDatabase::database("holder");
            QSqlQuery(d).exec("ROLLBACK");
            d.close();
        }
        QSqlDatabase::removeDatabase("holder");
    }
};

class BusyStore : public ::testing::Test {
protected:
    // As the window opens it: a lock held elsewhere costs a write a frame at most.
    StoreTarget WindowStore() const {
        return {StoreDriver::SQLite, path, {}, StoreTarget::kWindowBusyTimeoutMs};
    }
    void Answer3(ProgressRecorder& recorder) {
        ProgressRound round = recorder.StartRound({Activity::Dictation, 1, 2, 3});
        for (int i = 0; i < 3; ++i)
            recorder.Record(round, MakeAnswer(QStringLiteral("word%1").arg(i), Outcome::RightFirst, i));
    }
    // Three rows and three distinct uids together rule out both loss and repetition. Order is
    // checked through the first row by id, which must be the first word recorded. Call it only
    // after the lock is released, since it reads the file through connections of its own.
    void ExpectStoredOnce() {
        EXPECT_EQ(QueryFile(path, "SELECT COUNT(*) FROM answer").toInt(), 3);
        EXPECT_EQ(QueryFile(path, "SELECT COUNT(DISTINCT uid) FROM answer").toInt(), 3);
        EXPECT_EQ(QueryFile(path, "SELECT COUNT(*) FROM study_round").toInt(), 1);
        EXPECT_EQ(QueryFile(path, "SELECT answered FROM study_round").toInt(), 3);
        EXPECT_EQ(QueryFile(path, "SELECT english FROM answer ORDER BY id").toString(), "word0");
    }
    QTemporaryDir tmp;
    // Built from tmp, so it must stay declared after it.
    QString path = tmp.path() + "/progress.sqlite";
    FakeTimeline timeline;
    int notices = 0;
};

TEST_F(BusyStore, AnswersWaitWhileTheLockIsHeldAndAreWrittenOnceAfter) {
    {
        ProgressStore made(path);  // an existing store, in use by another copy
        ASSERT_TRUE(made.Open());
    }
    ProgressRecorder recorder(std::make_unique<ProgressStore>(WindowStore()), {}, &timeline);
    recorder.onUnavailable = [&] { ++notices; };
    ASSERT_TRUE(recorder.Open());
    // Locked only after Open() has succeeded, so it is the writes that meet the lock. The next
    // test locks first.
    Holder holder(path);
    Answer3(recorder);
    EXPECT_EQ(recorder.Waiting(), 3u);
    EXPECT_EQ(recorder.problem(), StoreProblem::Busy);
    timeline.Advance(2 * ProgressRecorder::kRetryMs);  // still held: the tries change nothing
    EXPECT_EQ(recorder.Waiting(), 3u);
    holder.Release();
    timeline.Advance(ProgressRecorder::kRetryMs);
    EXPECT_EQ(recorder.Waiting(), 0u);
    // A busy store is a passing state: the user is not told, and the recorder stays usable.
    EXPECT_EQ(notices, 0);
    EXPECT_TRUE(recorder.usable());
    ExpectStoredOnce();
}

TEST_F(BusyStore, AStoreLockedAtItsFirstOpenIsOpenedWhenFree) {
    {
        ProgressStore made(path);
        ASSERT_TRUE(made.Open());
    }
    Holder holder(path);
    ProgressRecorder recorder(std::make_unique<ProgressStore>(WindowStore()), {}, &timeline);
    recorder.onUnavailable = [&] { ++notices; };
    // The failed open must not be final, or the three answers below would be dropped instead of
    // queued.
    EXPECT_FALSE(recorder.Open());
    Answer3(recorder);
    EXPECT_EQ(recorder.Waiting(), 3u);
    holder.Release();
    timeline.Advance(ProgressRecorder::kRetryMs);
    EXPECT_EQ(recorder.Waiting(), 0u);
    EXPECT_EQ(notices, 0);
    ExpectStoredOnce();
}

TEST_F(BusyStore, AnswersStillWaitingWhenTheWindowClosesAreWrittenOnceTheLockGoes) {
    {
        ProgressStore made(path);
        ASSERT_TRUE(made.Open());
    }
    std::promise<void> held;
    // Another program's lock, given up 400 ms after the window closed.
    std::thread other([this, &held] {
        {
            QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "other");
            d.setDatabaseName(path);
            d.open();
            QSqlQuery(d).exec("BEGIN EXCLUSIVE");
            // Signalled after BEGIN EXCLUSIVE, so the recorder cannot get its answers in before
            // the lock exists.
            held.set_value();
            QThread::msleep(400);
            QSqlQuery(d).exec("ROLLBACK");
            d.close();
        }
        QSqlDatabase::removeDatabase("other");
    });
    held.get_future().wait();
    {
        ProgressRecorder recorder(std::make_unique<ProgressStore>(WindowStore()), {}, &timeline);
        recorder.onUnavailable = [&] { ++notices; };
        // The fake timeline is not advanced in this test, so no timed retry can write these
        // answers. They have to be written as the recorder is destroyed at the end of this block,
        // which means waiting for the other thread in real time.
        Answer3(recorder);
        EXPECT_EQ(recorder.Waiting(), 3u);
    }
    // Joined before the file is read, and before the promise the thread refers to goes out of
    // scope.
    other.join();
    EXPECT_EQ(notices, 0);
    ExpectStoredOnce();
}

// The SQLite codes (primary, and extended ones that keep the primary in the low byte).
struct CodeCase {
    const char* name;
    int code;
    StoreProblem problem;
    const char* text;
};
// Found by GoogleTest when it prints a parameter, so a failure shows the case's name instead of
// raw bytes.
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }
class StoreCauses : public ::testing::TestWithParam<CodeCase> {};

TEST_P(StoreCauses, AreNamedInTheMessage) {
    // The code travels as the native error code, in text, which is where the Qt driver puts it.
    const QSqlError error("", "", QSqlError::StatementError, QString::number(GetParam().code));
    const StoreProblem problem = ProblemOf(error, QDir::tempPath());
    EXPECT_EQ(problem, GetParam().problem);
    EXPECT_EQ(ProblemText(problem), QString::fromUtf8(GetParam().text));
}

// 517 is 5 + 2 * 256, so its low byte is 5 and it must be read as the plain busy code.
INSTANTIATE_TEST_SUITE_P(
    Codes, StoreCauses,
    ::testing::Values(CodeCase{"Busy", 5, StoreProblem::Busy, "被另一个程序占用"},
                      CodeCase{"BusySnapshot", 517, StoreProblem::Busy, "被另一个程序占用"},
                      CodeCase{"Locked", 6, StoreProblem::Busy, "被另一个程序占用"},
                      CodeCase{"ReadOnly", 8, StoreProblem::ReadOnly, "只读"},
                      CodeCase{"Full", 13, StoreProblem::DiskFull, "磁盘已满"},
                      CodeCase{"Corrupt", 11, StoreProblem::Damaged, "文件已损坏"},
                      CodeCase{"NotADatabase", 26, StoreProblem::Damaged, "文件已损坏"},
                      CodeCase{"IoErrorWithRoomLeft", 10, StoreProblem::Other, "无法读写"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ws::test
