// SPDX-License-Identifier: GPL-3.0-or-later
// A computer room against one server: 40 processes, each a computer recording 500 answers
// over a few seconds while its sending thread runs. Bounded: every child is killed after
// 90 s. The figures are printed, not checked: speed goals live in the benchmarks.
#include "classserver/syncworker.h"
#include "progress/answerlog.h"
#include "progress/outbox.h"
#include "progress/progressstore.h"
#include "serverrig.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace ws {
namespace {

constexpr int kComputers = 40;
constexpr int kAnswers = 500;

// The child's whole life: record, then wait for the queue to empty. Its p95 recording time
// in microseconds goes to `figures`.
[[noreturn]] void Computer(const ServerConfig& config, const QString& folder, int index) {
    const QString path = folder + QStringLiteral("/pc%1.sqlite").arg(index);
    ProgressStore store(path);
    if (!store.Open()) ::_exit(2);
    SyncWorker worker(config, path);
    worker.Start();
    ProgressRound round{RoundKey{Activity::Dictation, 1 + index % 4, 1, kAnswers}, {}};
    std::vector<qint64> micros;
    QElapsedTimer clock;
    for (int i = 0; i < kAnswers; ++i) {
        Answer a{QDateTime::currentDateTimeUtc(), 1, QStringLiteral("w%1").arg(i),
                 QStringLiteral("词"), i % 4 ? Outcome::RightFirst : Outcome::Missed, {}, false};
        clock.start();
        if (!store.log().Record(round, a)) ::_exit(3);
        micros.push_back(clock.nsecsElapsed() / 1000);
        QThread::msleep(6);
    }
    // The worker's own count may be older than the last answer: look at the queue itself.
    Outbox queue(path);
    QString error;
    queue.Open(&error);
    for (int wait = 0; wait < 600 && queue.Count() != 0; ++wait) QThread::msleep(100);
    std::sort(micros.begin(), micros.end());
    QFile out(folder + QStringLiteral("/pc%1.p95").arg(index));
    if (out.open(QIODevice::WriteOnly)) out.write(QByteArray::number(micros[micros.size() * 95 / 100]));
    out.close();
    ::_exit(queue.Count() == 0 ? 0 : 4);
}

TEST(ClassLoad, FortyComputersEachAnswerArrivesOnce) {
    PG_SERVER_OR_FAIL(server);
    test::ServerRig rig(*server, QStringLiteral("ClassLoad"));
    ASSERT_TRUE(rig.ok()) << rig.error().toStdString();
    QTemporaryDir folder;
    const ServerConfig config = rig.Config();
    std::vector<pid_t> children;
    for (int i = 0; i < kComputers; ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) Computer(config, folder.path(), i);
        children.push_back(pid);
    }
    QElapsedTimer deadline;
    deadline.start();
    int finishedWell = 0;
    for (pid_t pid : children) {
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (deadline.elapsed() > 90000) ::kill(pid, SIGKILL);
            QThread::msleep(20);
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++finishedWell;
    }
    EXPECT_EQ(finishedWell, kComputers);
    // Every answer, none twice: by its key and by what it is (one round per computer,
    // each word once in it).
    EXPECT_EQ(rig.Scalar(QStringLiteral("SELECT count(*) || '/' || count(DISTINCT uid) || '/' ||"
                                        " count(DISTINCT (round_uid, english)) FROM wordstudy.answer"))
                  .toStdString(),
              QStringLiteral("%1/%1/%1").arg(kComputers * kAnswers).toStdString());
    const QString figures = rig.Scalar(QStringLiteral(
        "SELECT round(count(*) / extract(epoch FROM max(received_at) - min(answered_at)))"
        " || ' answers/s, longest queue wait ' ||"
        " round(extract(epoch FROM max(received_at - answered_at)) * 1000) || ' ms'"
        " FROM wordstudy.answer"));
    qint64 worstP95 = 0;
    for (int i = 0; i < kComputers; ++i) {
        QFile f(folder.filePath(QStringLiteral("pc%1.p95").arg(i)));
        if (f.open(QIODevice::ReadOnly)) worstP95 = std::max(worstP95, f.readAll().toLongLong());
    }
    std::printf("class load: %d computers x %d answers: %s; recording p95 (worst computer) %.2f ms\n",
                kComputers, kAnswers, figures.toUtf8().constData(), worstP95 / 1000.0);
    RecordProperty("figures", figures.toStdString());
}

}  // namespace
}  // namespace ws
