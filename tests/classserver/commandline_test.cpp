// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own command-line runs against the test server, as a teacher's script or
// the administrator would start them.
#include "localstore.h"
#include "serverrig.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ws {
namespace {

using test::CurrentTestName;
using test::ServerRig;

// A status of -1 means the program gave no exit code: it did not start, ran past the time limit or
// crashed. A check for 1 therefore accepts only an orderly failure.
struct ProgramRun {
    int status = -1;
    QString out, err;
};

// A computer's user folders: config (with server.conf when `conf` is given) and data.
class Computer {
public:
    // A null `conf` writes no server.conf, while an empty string that is not null would still
    // create the file. The data folder is made either way, because Keep opens the store there
    // before the program has ever run.
    explicit Computer(const QString& conf) {
        if (!conf.isNull()) {
            QDir().mkpath(home.filePath(QStringLiteral("config/wordstudy")));
            QFile f(home.filePath(QStringLiteral("config/wordstudy/server.conf")));
            f.open(QIODevice::WriteOnly);
            f.write(conf.toUtf8());
        }
        QDir().mkpath(home.filePath(QStringLiteral("data/wordstudy")));
    }
    QString StorePath() const { return home.filePath(QStringLiteral("data/wordstudy/progress.sqlite")); }
    // Blocks until the program ends. `extraEnv` is inserted last, so it wins over both the
    // inherited environment and the folders set here.
    ProgramRun Start(const QStringList& args, const QList<QPair<QString, QString>>& extraEnv = {}) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        // Pointing the computer-wide folder into `home` keeps a server.conf of the real machine
        // out of the run. Nothing exists there until a test writes it.
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), home.filePath(QStringLiteral("etc")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        for (const auto& [key, value] : extraEnv) env.insert(key, value);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(WS_BINARY_DIR "/app/wordstudy"), args);
        ProgramRun r;
        // On a timeout the result keeps its defaults, with both texts empty, and the QProcess
        // destructor kills the program if it is still running.
        if (!p.waitForFinished(60000)) return r;
        r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    // The folder is deleted with this object, so a Computer has to outlive its runs and the
    // reading of files they wrote.
    QTemporaryDir home;
};

struct Kept {
    QString english, chinese;
    Outcome outcome;
};

// Answers kept on `pc` in one round of `key`, now, as the program keeps them.
void Keep(Computer& pc, const RoundKey& key, const std::vector<Kept>& answers) {
    // The store is local to this function, so it is destroyed before the test starts the program
    // on the same file. A failed ASSERT here leaves only Keep, and the calling test runs on.
    ProgressStore store(pc.StorePath());
    ASSERT_TRUE(store.Open());
    ProgressRound round{key, {}};
    for (const Kept& k : answers)
        store.log().Record(round, Answer{QDateTime::currentDateTimeUtc(), 1, k.english, k.chinese, k.outcome,
                                   {}, false});
}

// `extra` lands at the end of the [server] section, so each added setting needs its own line
// break: "teacher=ws_t\n" becomes one more key there. The last five values are filled in by a
// single arg call, so a percent sign in one of them is not taken for a place marker.
QString Conf(const ServerConfig& c, const QString& extra = {}) {
    return QStringLiteral("[server]\nhost=%1\nport=%2\ndbname=%3\nuser=%4\nclass=%5\nsslmode=%6\n%7")
        .arg(c.host)
        .arg(c.port)
        .arg(c.dbname, c.user, c.className, c.sslmode, extra);
}

TEST(SyncCommand, SendsTheQueueAndSaysHowMany) {
    PG_SERVER_OR_FAIL(server);
    ServerRig rig(*server, CurrentTestName());
    ASSERT_TRUE(rig.ok()) << rig.error().toStdString();
    Computer pc(Conf(rig.Config()));
    std::vector<Kept> answers;
    for (int i = 0; i < 7; ++i)
        answers.push_back({QStringLiteral("w%1").arg(i), QStringLiteral("词"), Outcome::Right});
    Keep(pc, RoundKey{Activity::UnitTest, 1, 2, 10}, answers);
    ProgramRun r = pc.Start({QStringLiteral("--sync")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("已发送 7 个答案"))) << r.out.toStdString();
    EXPECT_EQ(rig.Scalar(QStringLiteral("SELECT count(*) FROM wordstudy.answer")), QStringLiteral("7"));
    // The second run finds the same store with nothing new in it. A count of 0 shows that the
    // first run took its seven answers off the queue.
    r = pc.Start({QStringLiteral("--sync")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("已发送 0 个答案"))) << r.out.toStdString();
}

// The user's own server.conf wins over the computer's (every user's) one.
TEST(SyncCommand, TakesTheUsersServerConfBeforeTheComputers) {
    PG_SERVER_OR_FAIL(server);
    ServerRig rig(*server, CurrentTestName());
    ASSERT_TRUE(rig.ok()) << rig.error().toStdString();
    // The braces matter: with round brackets this line would declare a function. The null string
    // leaves the user's config folder without a server.conf, so the first run has only the one in
    // etc.
    Computer pc{QString()};
    const auto write = [&](const QString& folder, const QString& text) {
        QDir().mkpath(pc.home.filePath(folder + QStringLiteral("/wordstudy")));
        QFile f(pc.home.filePath(folder + QStringLiteral("/wordstudy/server.conf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    };
    Keep(pc, RoundKey{Activity::UnitTest, 1, 1, 1},
         {{QStringLiteral("cat"), QStringLiteral("猫"), Outcome::Right}});
    write(QStringLiteral("etc"), Conf(rig.Config()));
    ProgramRun r = pc.Start({QStringLiteral("--sync")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // The etc file stays in place and has just worked. The user's file names a class the server
    // lacks, so an error quoting that class shows which of the two was read.
    write(QStringLiteral("config"), Conf(rig.Config(QStringLiteral("ws_c2"), QStringLiteral("没有的班"))));
    r = pc.Start({QStringLiteral("--sync")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("没有的班"))) << r.err.toStdString();
}

// One way for --sync to fail. An empty `extraConf` still gives a complete server.conf, unlike
// null, and cases that leave out `serverSql` run no extra statement.
struct Failing {
    const char* name;
    const char* extraConf;  // null: no server.conf at all
    bool stopServer;
    const char* errHas;
    const char* serverSql = nullptr;  // run on the server before the sync
};

class SyncCommandFails : public ::testing::TestWithParam<Failing> {};

TEST_P(SyncCommandFails, ExitsOneWithAClearMessage) {
    PG_SERVER_OR_FAIL(server);
    ServerRig rig(*server, CurrentTestName() + QString::fromLatin1(GetParam().name));
    ASSERT_TRUE(rig.ok()) << rig.error().toStdString();
    Computer pc(GetParam().extraConf ? Conf(rig.Config(), QString::fromUtf8(GetParam().extraConf))
                                     : QString());
    // One answer has to be queued, or nothing would be inserted and the refusing trigger below
    // would not fire.
    Keep(pc, RoundKey{Activity::Dictation, 1, 1, 3},
         {{QStringLiteral("bad"), QStringLiteral("坏"), Outcome::Missed}});
    // The trigger is installed for every case, but only answer_refused expects its message. The
    // other cases expect a different text.
    rig.Scalar(QStringLiteral(
        "CREATE FUNCTION wordstudy.refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
        " RAISE EXCEPTION 'answer refused'; END $$;"
        "CREATE TRIGGER refuse BEFORE INSERT ON wordstudy.answer FOR EACH ROW"
        " EXECUTE FUNCTION wordstudy.refuse();"));
    // This has to come before the stop below, while the server can still run statements.
    if (GetParam().serverSql) rig.Scalar(QString::fromUtf8(GetParam().serverSql));
    if (GetParam().stopServer) server->Stop(true);
    const ProgramRun r = pc.Start({QStringLiteral("--sync")});
    // The server is started again before the results are checked, so it is up when the rig goes
    // out of scope.
    if (GetParam().stopServer) server->Start();
    EXPECT_EQ(r.status, 1) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(GetParam().errHas))) << r.err.toStdString();
    // In password_in_conf the server.conf itself holds this password, so an error message that
    // quoted the offending line would fail here.
    EXPECT_FALSE(r.err.contains(QStringLiteral("rig-pw")) || r.out.contains(QStringLiteral("rig-pw")));
}

// The names become part of the test names, so they must be unique and keep to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyncCommandFails,
    ::testing::Values(Failing{"no_server_conf", nullptr, false, "server.conf"},
                      Failing{"password_in_conf", "password=rig-pw\n", false, ".pgpass"},
                      Failing{"server_stopped", "", true, "连不上学校服务器"},
                      Failing{"answer_refused", "", false, "answer refused"},
                      // The server's own words after a Chinese sentence.
                      Failing{"learner_list_unreadable", "", false, "学校服务器没有完成这一步：",
                              "REVOKE SELECT ON wordstudy.learner FROM ws_c2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClassReportCommand, WritesTheClassAsCsvWithTheTeachersRole) {
    PG_SERVER_OR_FAIL(server);
    ServerRig rig(*server, CurrentTestName());
    ASSERT_TRUE(rig.ok()) << rig.error().toStdString();
    Computer pc(Conf(rig.Config()));
    std::vector<Kept> answers;
    // Three of the four answers are right, and 3 / 4 gives the 75% looked for in the CSV.
    for (Outcome o : {Outcome::Right, Outcome::Wrong, Outcome::Right, Outcome::Right})
        answers.push_back({QStringLiteral("cat"), QStringLiteral("猫"), o});
    Keep(pc, RoundKey{Activity::UnitTest, 2, 3, 4}, answers);
    // The report is made on another computer whose own store has no answers, so they must reach
    // the server first.
    ASSERT_EQ(pc.Start({QStringLiteral("--sync")}).status, 0);
    Computer teacher(Conf(rig.Config(QStringLiteral("ws_t"))));
    const QString csv = teacher.home.filePath(QStringLiteral("class.csv"));
    const ProgramRun r = teacher.Start({QStringLiteral("--class-report"), csv});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("\"我\",\"75%\",\"\""))) << text.toStdString();
    // The computers' role reads no report.
    const ProgramRun denied = pc.Start({QStringLiteral("--class-report"), csv + QStringLiteral("2")});
    EXPECT_EQ(denied.status, 1);
    // The refused run gets a path of its own, since class.csv already exists from the teacher's
    // run. No file may be left behind at the new one.
    EXPECT_FALSE(QFile::exists(csv + QStringLiteral("2")));
}

TEST(InitServerCommand, MakesAClassWhoseComputersCanSend) {
    PG_SERVER_OR_FAIL(server);
    ServerRig rig(*server, CurrentTestName());
    ASSERT_TRUE(rig.ok()) << rig.error().toStdString();
    Computer admin(Conf(rig.Config(QStringLiteral("ws_c4"), QStringLiteral("四年一班")),
                        QStringLiteral("teacher=ws_t\n")));
    // PGUSER names the owner role for this run alone; the --sync further down is started without
    // it.
    const ProgramRun r = admin.Start({QStringLiteral("--init-server")},
                                     {{QStringLiteral("PGUSER"), QString::fromLatin1(test::PgServer::kOwner)}});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("四年一班"))) << r.out.toStdString();
    // The class must be tied to the role given as `user` in server.conf, here ws_c4.
    EXPECT_EQ(rig.Scalar(QStringLiteral("SELECT computers_role FROM wordstudy.school_class"
                                        " WHERE name = '四年一班'")),
              QStringLiteral("ws_c4"));
    // The administrator gives the new role its password; then the computer sends.
    server->SetPassword(QStringLiteral("ws_c4"), QStringLiteral("rig-pw"));
    // ws_c4 must be listed with the same password that was just set for it, or its --sync could
    // not log in.
    server->WritePassFile({QString::fromLatin1(test::PgServer::kOwner), QStringLiteral("ws_c2"),
                           QStringLiteral("ws_c3"), QStringLiteral("ws_c4"), QStringLiteral("ws_t")},
                          QStringLiteral("rig-pw"));
    {
        // Keep does not fit here, because it passes no seconds left. The inner block destroys the
        // store before --sync opens the file.
        ProgressStore store(admin.StorePath());
        ASSERT_TRUE(store.Open());
        ProgressRound round{RoundKey{Activity::Game, 2, 1, 5}, {}};
        store.log().Record(round, Answer{QDateTime::currentDateTimeUtc(), 1, QStringLiteral("dog"),
                                   QStringLiteral("狗"), Outcome::Solved, 30, true});
    }
    const ProgramRun sync = admin.Start({QStringLiteral("--sync")});
    EXPECT_EQ(sync.status, 0) << sync.err.toStdString();
    // The join counts the answer only if it was filed under the new class and its 30 seconds
    // arrived with it.
    EXPECT_EQ(rig.Scalar(QStringLiteral("SELECT count(*) FROM wordstudy.answer a JOIN"
                                        " wordstudy.school_class c ON c.id = a.class_id"
                                        " WHERE c.name = '四年一班' AND a.seconds_left = 30")),
              QStringLiteral("1"));
}

}  // namespace
}  // namespace ws
