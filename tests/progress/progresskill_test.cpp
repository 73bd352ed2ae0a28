// SPDX-License-Identifier: GPL-3.0-or-later
// A program killed while it records answers loses at most the answer being written: the
// child records answers as fast as it can and reports each commit; the parent kills it at
// varying moments and reads what survived.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "progress/answerlog.h"
#include "progress/progressstore.h"
#include "progresstest.h"

namespace ws::test {
namespace {

// Reads every complete count the child reported; the last one is its last commit.
int DrainCounts(int fd, bool block, int last) {
    int value = 0;
    for (;;) {
        const ssize_t n = read(fd, &value, sizeof value);
        if (n == sizeof value) {
            last = value;
            if (block) return last;
            continue;
        }
        return last;
    }
}

TEST(ProgressKill, KilledAtAnyMomentLosesAtMostTheAnswerBeingWritten) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/progress.sqlite";
    int committed = 0;  // over all runs: every run adds to the same file
    for (int run = 0; run < 24; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            ProgressStore store(path);
            if (!store.Open()) _exit(3);
            ProgressRound round{{Activity::Dictation, 1, 1, 10}, {}};
            for (int i = committed;; ++i) {
                if (!store.log().Record(round, MakeAnswer(QStringLiteral("w%1").arg(i),
                                                    Outcome::RightFirst, i)))
                    _exit(4);
                const int done = i + 1;
                if (write(fds[1], &done, sizeof done) != sizeof done) _exit(5);
            }
        }
        close(fds[1]);
        // Wait for a few commits (the store is open), then kill after a varying delay.
        int last = committed;
        for (int i = 0; i < 1 + run % 4; ++i) last = DrainCounts(fds[0], true, last);
        std::this_thread::sleep_for(std::chrono::microseconds(97 * (run * 37 % 50)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself: " << WEXITSTATUS(status);
        last = DrainCounts(fds[0], false, last);
        close(fds[0]);

        ProgressStore after(path);
        ASSERT_TRUE(after.Open()) << after.LastError().toStdString();
        const qint64 count = after.log().AnswerCount();
        EXPECT_GE(count, last);
        EXPECT_LE(count, last + 1);  // committed, but killed before it could say so
        EXPECT_EQ(QueryFile(path, "PRAGMA integrity_check").toString(), "ok");
        const auto rows = after.log().Answers();
        for (size_t i = 0; i < rows.size(); ++i)
            ASSERT_EQ(rows[i].answer.english, QStringLiteral("w%1").arg(i));
        committed = static_cast<int>(count);
    }
    EXPECT_GT(committed, 24);
}

// Killed while the file is made and its schema written: the next run opens it (SQLite rolls
// the unfinished step back, and it runs again).
TEST(ProgressKill, KilledWhileTheStoreIsMadeTheNextRunOpensIt) {
    QTemporaryDir tmp;
    for (int run = 0; run < 16; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const QString path = tmp.path() + QStringLiteral("/p%1.sqlite").arg(run);
        fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ProgressStore store(path);
            if (!store.Open()) _exit(3);
            ProgressRound round{{Activity::UnitTest, 1, 1, 10}, {}};
            for (int i = 0;; ++i)
                if (!store.log().Record(round, MakeAnswer(QStringLiteral("w%1").arg(i), Outcome::Right, i)))
                    _exit(4);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(400 * run));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself: " << WEXITSTATUS(status);
        ProgressStore after(path);
        ASSERT_TRUE(after.Open()) << after.LastError().toStdString();
        EXPECT_EQ(QueryFile(path, "PRAGMA user_version").toInt(), ProgressStore::kSchemaVersion);
        EXPECT_EQ(QueryFile(path, "PRAGMA integrity_check").toString(), "ok");
        ProgressRound round{{Activity::UnitTest, 1, 1, 10}, {}};
        EXPECT_TRUE(after.log().Record(round, MakeAnswer("next", Outcome::Right)));
    }
}

}  // namespace
}  // namespace ws::test
