// SPDX-License-Identifier: GPL-3.0-or-later
// Class server figures: the teacher's class report over 40 learners x 10,000 answers on a
// private PostgreSQL server (connect, read, build and show the window; then one learner's
// own report), and recording one answer (p95) while the sending thread keeps trying a
// stopped server.
#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "classserver/classreport.h"
#include "classserver/serverinit.h"
#include "classserver/syncworker.h"
#include "pgserver.h"
#include "progress/answerlog.h"
#include "progress/progressstore.h"
#include "report/classreportwindow.h"
#include "report/scorereport.h"

using namespace ws;

namespace {

// Must stay at 7 or more, since OpenLearnerReport asks for the learner numbered 7.
constexpr int kLearners = 40;
// Has to be a multiple of kPerRound. Fill makes 10000 / 25 = 400 rounds, r from 0 to 399; a
// remainder would be dropped, and the exact count in OpenLearnerReport would then abort the run.
constexpr int kPerLearner = 10000;
constexpr int kPerRound = 25;

// The settings differ only in the role. No password is set here: Fill gives the three roles one
// password and writes it to the pass file.
ServerConfig Config(const test::PgServer& server, const QString& user) {
    ServerConfig c;
    c.host = QStringLiteral("127.0.0.1");
    c.port = server.port();
    c.dbname = QStringLiteral("bench");
    c.user = user;
    c.className = QStringLiteral("三年二班");
    c.sslmode = QStringLiteral("disable");
    return c;
}

// Roles, class and rows are made in that order. A round's place follows from r by integer
// division: r = 21 is a dictation in book 1 + (21 / 20) % 7 = 2, unit 1 + (21 / 2) % 10 = 1, the
// same unit as the unit test r = 20. One answer in four is wrong or missed. The answers carry
// class_id 1 as a literal, so the class made here must get that id.
void Fill(test::PgServer& server) {
    server.CreateDatabase(QStringLiteral("bench"));
    server.WritePassFile({QString::fromLatin1(test::PgServer::kOwner), QStringLiteral("ws_c2"),
                          QStringLiteral("ws_t")},
                         QStringLiteral("pw"));
    for (const char* role : {test::PgServer::kOwner, "ws_c2", "ws_t"})
        server.SetPassword(QString::fromLatin1(role), QStringLiteral("pw"));
    {
        // The handle lives in a block of its own so that it is gone before removeDatabase, which
        // warns about a connection still in use.
        QSqlDatabase owner = Config(server, QString::fromLatin1(test::PgServer::kOwner)).Connection("owner");
        QString error;
        // InitServer runs only on an open connection. Both texts are printed on failure, because a
        // failed open shows in lastError and not in `error`.
        if (!owner.open() || !InitServer(owner, {QStringLiteral("三年二班"), QStringLiteral("ws_c2"),
                                                 QStringLiteral("ws_t")},
                                         &error))
            qFatal("set-up: %s %s", qPrintable(error), qPrintable(owner.lastError().text()));
        owner.close();
    }
    QSqlDatabase::removeDatabase("owner");
    // Rounds over 7 books x 10 units, unit tests and dictations, a day apart.
    const QString sql = QStringLiteral(
        "INSERT INTO wordstudy.study_round SELECT 'r' || l || '-' || r, 1, '学生' || l, 'p', 'pc',"
        " CASE WHEN r % 2 = 0 THEN 'unit_test' ELSE 'dictation' END, 1 + (r / 20) % 7,"
        " 1 + (r / 2) % 10, 40, timestamptz '2025-01-01' + r * interval '1 day', 'name:学生' || l"
        " FROM generate_series(1, %1) l, generate_series(0, %2) r;"
        "INSERT INTO wordstudy.answer (uid, round_uid, class_id, answered_at, section, english,"
        " chinese, outcome, familiar) SELECT 'a' || l || '-' || r || '-' || i, 'r' || l || '-' || r,"
        " 1, timestamptz '2025-01-01' + r * interval '1 day' + i * interval '1 minute', 1,"
        " 'word' || ((r * 7 + i) % 40), '词', CASE WHEN (l + r + i) % 4 = 0 THEN"
        " (CASE WHEN r % 2 = 0 THEN 'wrong' ELSE 'missed' END) ELSE (CASE WHEN r % 2 = 0"
        " THEN 'right' ELSE 'right_first' END) END, false"
        " FROM generate_series(1, %1) l, generate_series(0, %2) r, generate_series(1, %3) i;"
        "ANALYZE;")
                            .arg(kLearners)
                            .arg(kPerLearner / kPerRound - 1)
                            .arg(kPerRound);
    QString out;
    // The script ends with ANALYZE, so the planner has statistics on the 400,000 new answers
    // before a read is timed.
    if (!server.Psql(sql, QStringLiteral("bench"), &out)) qFatal("fill: %s", qPrintable(out));
}

// Each call makes a new connection inside the timed span, so the median in main() includes
// connecting.
double OpenClassReport(const test::PgServer& server, ClassReport* shown) {
    QElapsedTimer t;
    t.start();
    double ms = 0;
    {
        QSqlDatabase d = Config(server, QStringLiteral("ws_t")).Connection("teacher");
        if (!d.open()) qFatal("teacher: %s", qPrintable(d.lastError().text()));
        ClassReportReader reader(d, QStringLiteral("三年二班"));
        QString error;
        const auto report = reader.Read(&error);
        if (!report) qFatal("read: %s", qPrintable(error));
        ClassReportWindow window(*report);
        window.show();
        QApplication::processEvents();
        // Read before the copy to `shown` and the optional picture, so neither counts.
        ms = t.nsecsElapsed() / 1e6;
        *shown = *report;
        // A picture of the window for the README, when asked.
        if (const QString shot = qEnvironmentVariable("WS_CLASS_REPORT_SHOT"); !shot.isEmpty()) {
            window.resize(1000, 640);
            QApplication::processEvents();
            window.grab().save(shot);
        }
        d.close();
    }
    QSqlDatabase::removeDatabase("teacher");
    return ms;
}

double OpenLearnerReport(const test::PgServer& server) {
    QElapsedTimer t;
    t.start();
    double ms = 0;
    {
        QSqlDatabase d = Config(server, QStringLiteral("ws_t")).Connection("learner");
        d.open();
        ClassReportReader reader(d, QStringLiteral("三年二班"));
        QString error;
        // The key has the form Fill writes into the rounds, 'name:学生' followed by the learner's
        // number.
        const auto answers = reader.LearnerAnswers(QStringLiteral("name:学生7"), &error);
        // An incomplete answer set would give a flattering time, so anything but exactly
        // kPerLearner answers ends the run.
        if (!answers || answers->size() != size_t(kPerLearner)) qFatal("learner: %s", qPrintable(error));
        QTemporaryDir dir;
        // The report reads from a store, so the answers are first copied into a scratch one, and
        // that copy is part of the time. Directory, store and report are destroyed in reverse
        // order, the directory last.
        ProgressStore store(dir.filePath("copy.sqlite"));
        if (!store.Open() || !CopyToStore(*answers, store)) qFatal("copy");
        ScoreReport report{ReportBuilder(&store)};
        report.show();
        QApplication::processEvents();
        ms = t.nsecsElapsed() / 1e6;
        d.close();
    }
    QSqlDatabase::removeDatabase("learner");
    return ms;
}

// The sending thread keeps trying a stopped server meanwhile.
double RecordP95WithServerAway(test::PgServer& server) {
    // Stopped before the worker starts, so the worker has no server to reach during the timed
    // loop.
    server.Stop(true);
    QTemporaryDir dir;
    const QString path = dir.filePath("pc.sqlite");
    ProgressStore store(path);
    if (!store.Open()) qFatal("store");
    // The worker is given the same file the store has open, so any contention between the two
    // shows in the times.
    SyncWorker worker(Config(server, QStringLiteral("ws_c2")), path);
    worker.Start();
    ProgressRound round{RoundKey{Activity::Dictation, 1, 1, 40}, {}};
    std::vector<double> ms;
    for (int i = 0; i < 2000; ++i) {
        Answer a{QDateTime::currentDateTimeUtc(), 1, QStringLiteral("w%1").arg(i % 40),
                 QStringLiteral("词"), Outcome::RightFirst, {}, false};
        // Started after the answer is built, so only Record is measured.
        QElapsedTimer t;
        t.start();
        store.log().Record(round, a);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // The worker still exists here, but the times are already taken, so the restart cannot change
    // them.
    server.Start();
    // With 2000 sorted times this is index 1900, which leaves 99 slower ones above it.
    return ms[ms.size() * 95 / 100];
}

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication is constructed, as that is when Qt picks its platform plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Keeps QStandardPaths away from the user's real settings and data.
    QStandardPaths::setTestModeEnabled(true);
    QString why;
    test::PgServer* server = test::PgServer::Shared(&why);
    if (!server) {
        // A machine without a usable server counts as skipped, hence exit code 0.
        std::printf("skipped: %s\n", qPrintable(why));
        return 0;
    }
    Fill(*server);
    ClassReport report;
    std::vector<double> runs;
    // The indexes printed below, 2 for the median and 4 for the worst, hold for exactly five
    // sorted runs.
    for (int i = 0; i < 5; ++i) runs.push_back(OpenClassReport(*server, &report));
    std::sort(runs.begin(), runs.end());
    std::printf("class report, %d learners x %d answers (%zu units): open %.0f ms (median of 5,"
                " worst %.0f ms)\n",
                kLearners, kPerLearner, report.units.size(), runs[2], runs[4]);
    std::printf("one learner's own report from the server (%d answers): %.0f ms\n", kPerLearner,
                OpenLearnerReport(*server));
    std::printf("recording an answer, server stopped, sending thread running: p95 %.2f ms\n",
                RecordP95WithServerAway(*server));
    return 0;
}
