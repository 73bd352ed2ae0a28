// SPDX-License-Identifier: GPL-3.0-or-later
#include "classserver/serverinit.h"
#include "classserver/serverschema.h"
#include "serverrig.h"

#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace ws {
namespace {

using test::CurrentTestName;
using test::ServerRig;

// A round and an answer of class `classId`, as the owner writes them.
void SeedAnswer(ServerRig& rig, const QString& uid, int classId) {
    // The round's key is the answer's with an r in front: uid a2 gives round ra2. Scalar reports
    // failure as text beginning with "error", so anything else counts as stored.
    ASSERT_FALSE(rig.Scalar(QStringLiteral(
                     "INSERT INTO wordstudy.study_round VALUES ('r%1', %2, '小明', 'sample', 'pc',"
                     " 'dictation', 1, 1, 10, now(), 'name:小明');"
                     "INSERT INTO wordstudy.answer (uid, round_uid, class_id, answered_at, section,"
                     " english, chinese, outcome, familiar) VALUES ('%1', 'r%1', %2, now(), 1,"
                     " 'apple', '苹果', 'right_first', false);")
                     .arg(uid)
                     .arg(classId))
                     .startsWith(QLatin1String("error")));
}

struct Forbidden {
    const char* name;
    const char* sql;
};

class ComputersRole : public ::testing::TestWithParam<Forbidden> {};

// What a class's computer must not do, each refused by the server itself.
TEST_P(ComputersRole, IsRefused) {
    PG_SERVER_OR_FAIL(server);
    ServerRig rig(*server, CurrentTestName() + QString::fromLatin1(GetParam().name));
    ASSERT_TRUE(rig.ok()) << rig.error().toStdString();
    // Class 1 is the one ws_c2 belongs to and class 2 is the other, so the statements meet both an
    // answer of its own class and a foreign one.
    SeedAnswer(rig, QStringLiteral("a2"), 1);
    SeedAnswer(rig, QStringLiteral("a3"), 2);
    QSqlDatabase c2 = rig.Connect(QStringLiteral("ws_c2"));
    ASSERT_TRUE(c2.isOpen()) << c2.lastError().text().toStdString();
    QSqlQuery q(c2);
    // A missing privilege makes exec fail, while row security can let the statement run and simply
    // hide the rows. Both outcomes are accepted below.
    const bool ran = q.exec(QString::fromLatin1(GetParam().sql));
    // Either refused, or a read that shows nothing of another class.
    if (ran && q.isSelect()) {
        int rows = 0;
        while (q.next()) ++rows;
        EXPECT_EQ(rows, 0);
    } else {
        // An UPDATE that matches no visible row runs and affects 0, which passes. Qt gives -1 when
        // it has no count, so this line alone proves nothing for TRUNCATE or DROP; the owner's
        // checks below cover those.
        EXPECT_FALSE(ran && q.numRowsAffected() > 0) << "affected " << q.numRowsAffected();
    }
    // Read as the owner, who sees both classes. After a DROP this would be an error text and after
    // a TRUNCATE 0, so neither could pass as 2.
    EXPECT_EQ(rig.Scalar(QStringLiteral("SELECT count(*) FROM wordstudy.answer")), QStringLiteral("2"));
    // Catches a changed answer that leaves the count alone: an outcome set to wrong would read
    // "applewrong".
    EXPECT_EQ(rig.Scalar(QStringLiteral("SELECT string_agg(english || outcome, ',' ORDER BY uid)"
                                        " FROM wordstudy.answer")),
              QStringLiteral("appleright_first,appleright_first"));
}

// The two rows that read answers have no class filter, so even the class's own answer must stay
// hidden. The learner and class rows ask for class 2 only, because a computer may read those of
// its own class, as the next test shows.
INSTANTIATE_TEST_SUITE_P(
    Statements, ComputersRole,
    ::testing::Values(
        Forbidden{"update_answer", "UPDATE wordstudy.answer SET outcome = 'wrong'"},
        Forbidden{"delete_answer", "DELETE FROM wordstudy.answer"},
        Forbidden{"update_round", "UPDATE wordstudy.study_round SET book = 9"},
        Forbidden{"delete_round", "DELETE FROM wordstudy.study_round"},
        Forbidden{"truncate", "TRUNCATE wordstudy.answer CASCADE"},
        Forbidden{"read_answers", "SELECT * FROM wordstudy.answer"},
        Forbidden{"read_sent_keys", "SELECT uid FROM wordstudy.answer"},
        Forbidden{"read_other_learners",
                  "SELECT name FROM wordstudy.learner WHERE class_id = 2"},
        Forbidden{"read_other_class", "SELECT name FROM wordstudy.school_class WHERE id = 2"},
        Forbidden{"insert_into_other_class",
                  "INSERT INTO wordstudy.study_round VALUES ('rx', 2, '小红', 'sample', 'pc',"
                  " 'dictation', 1, 1, 10, now(), 'name:小红')"},
        Forbidden{"add_learner", "INSERT INTO wordstudy.learner (class_id, uid, name) VALUES (1, 'u', '小刚')"},
        Forbidden{"drop_table", "DROP TABLE wordstudy.answer CASCADE"}),
    [](const auto& info) { return std::string(info.param.name); });

// Shows what the roles are allowed to do, so that the refusals above can't be met by a server that
// refuses everything.
TEST(ServerRoles, ComputersWriteAndReadTheirClassTeacherReadsAll) {
    PG_SERVER_OR_FAIL(server);
    ServerRig rig(*server, CurrentTestName());
    ASSERT_TRUE(rig.ok()) << rig.error().toStdString();
    // Written into the other class, to be hidden from ws_c2 and counted by the teacher.
    SeedAnswer(rig, QStringLiteral("a3"), 2);
    QSqlDatabase c2 = rig.Connect(QStringLiteral("ws_c2"));
    QSqlQuery q(c2);
    // There is no WHERE here: the server itself has to cut the two classes down to the one this
    // role belongs to.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT id FROM wordstudy.school_class")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_FALSE(q.next());
    // Sending twice stores once, though the computers may not read what they sent (a
    // conflict target would need a policy to read by).
    for (int i = 0; i < 2; ++i) {
        // The second pass sends the same key r2, so it must succeed without storing anything. The
        // round goes before the answer that names it.
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO wordstudy.study_round VALUES ('r2', 1, '小明', 'sample', 'pc',"
            " 'unit_test', 1, 1, 10, '2026-01-05 10:00+00', 'name:小明') ON CONFLICT DO NOTHING")))
            << q.lastError().text().toStdString();
        // now() differs between the passes, yet the repeat is still dropped, since the key a2 is
        // what collides.
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO wordstudy.answer (uid, round_uid, class_id, answered_at, section,"
            " english, chinese, outcome, familiar) VALUES ('a2', 'r2', 1, now(), 1, 'cat', '猫',"
            " 'right', false) ON CONFLICT DO NOTHING")))
            << q.lastError().text().toStdString();
    }
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT name FROM wordstudy.learner")));
    QStringList learners;
    while (q.next()) learners << q.value(0).toString();
    // No statement here inserts a learner; the name comes with the round. The round seeded in
    // class 2 is also for 小明, so seeing that class's learner too would give two entries.
    EXPECT_EQ(learners, QStringList{QStringLiteral("小明")});

    QSqlDatabase t = rig.Connect(QStringLiteral("ws_t"));
    QSqlQuery tq(t);
    ASSERT_TRUE(tq.exec(QStringLiteral("SELECT count(*) FROM wordstudy.answer")) && tq.next());
    // One answer seeded in class 2 and one sent by the computer in class 1. Had the repeat been
    // stored, this would be 3.
    EXPECT_EQ(tq.value(0).toInt(), 2);
    EXPECT_FALSE(tq.exec(QStringLiteral("DELETE FROM wordstudy.answer")));
}

// Twelve connections run Migrate against one new database at the same time. All must succeed, and
// the version must be recorded once.
TEST(ServerSchema, ComputersStartingAtOnceUpgradeOnce) {
    PG_SERVER_OR_FAIL(server);
    // No ServerRig here, because its constructor runs InitServer, and this test needs a database
    // on which nothing has been set up.
    const QString db = QStringLiteral("t_upgrade_once");
    ASSERT_TRUE(server->CreateDatabase(db));
    server->WritePassFile({QString::fromLatin1(test::PgServer::kOwner)}, QStringLiteral("rig-pw"));
    server->SetPassword(QString::fromLatin1(test::PgServer::kOwner), QStringLiteral("rig-pw"));
    constexpr int kComputers = 12;
    // Sized before the threads start and never resized, so each thread can write its own element
    // without a lock.
    std::vector<QString> errors(kComputers);
    std::vector<std::thread> threads;
    for (int i = 0; i < kComputers; ++i)
        threads.emplace_back([&, i] {
            ServerConfig c;
            c.host = QStringLiteral("127.0.0.1");
            c.port = server->port();
            c.dbname = db;
            c.user = QString::fromLatin1(test::PgServer::kOwner);
            c.sslmode = QStringLiteral("disable");
            // Qt's connection names are shared by the whole process, and a connection may only be
            // used in the thread that made it, so each thread adds and removes one under its own
            // name.
            const QString name = QStringLiteral("upgrade_%1").arg(i);
            {
                QSqlDatabase d = c.Connection(name);
                // A failure without a message is given one, so an empty element can only mean
                // success.
                if (!d.open()) errors[i] = d.lastError().text();
                else if (!ServerSchema::Migrate(d, &errors[i]) && errors[i].isEmpty())
                    errors[i] = QStringLiteral("failed");
                d.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
    // The messages may be read only after every thread has ended.
    for (auto& t : threads) t.join();
    for (const QString& e : errors) EXPECT_TRUE(e.isEmpty()) << e.toStdString();
    QString out;
    ASSERT_TRUE(server->Psql(QStringLiteral("SELECT string_agg(version::text, ',')"
                                            " FROM wordstudy.schema_version"),
                             db, &out));
    // The query joins all recorded versions. If kVersion were 3, one upgrade would give "3" and a
    // repeated one "3,3".
    EXPECT_EQ(out, QString::number(ServerSchema::kVersion));
}

// Class and role names come from the administrator's command line: each must arrive as the
// very name, never as SQL.
TEST(InitServer, TakesHostileNamesAsNames) {
    PG_SERVER_OR_FAIL(server);
    ServerRig rig(*server, CurrentTestName());
    ASSERT_TRUE(rig.ok()) << rig.error().toStdString();
    QSqlDatabase owner = rig.Connect(QString::fromLatin1(test::PgServer::kOwner));
    // Each name tries to break out of its place in the SQL: the class out of a quoted string, the
    // roles out of a quoted identifier, and the teacher's asks for superuser rights as well.
    const ClassSetUp hostile{QStringLiteral("x'); DROP TABLE wordstudy.answer; --"),
                             QStringLiteral("\"c\"; DROP TABLE wordstudy.answer; --\""),
                             QStringLiteral("t\" SUPERUSER --")};
    QString error;
    ASSERT_TRUE(InitServer(owner, hostile, &error)) << error.toStdString();
    // A second run must find the class and roles under these odd names and succeed again.
    ASSERT_TRUE(InitServer(owner, hostile, &error)) << "again: " << error.toStdString();
    // A dropped table would give an error text here, not 0.
    EXPECT_EQ(rig.Scalar(QStringLiteral("SELECT count(*) FROM wordstudy.answer")), QStringLiteral("0"));
    // The doubled quote is SQL for a single one inside a string, so this looks for the exact name
    // given above.
    EXPECT_EQ(rig.Scalar(QStringLiteral("SELECT computers_role FROM wordstudy.school_class"
                                        " WHERE name = 'x''); DROP TABLE wordstudy.answer; --'")),
              hostile.computersRole);
    // Finding the row shows the role exists under the whole name; f shows that SUPERUSER was taken
    // as part of it.
    EXPECT_EQ(rig.Scalar(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname ="
                                        " 't\" SUPERUSER --'")),
              QStringLiteral("f"));
    // A pg_ name, here a role PostgreSQL itself provides, must be refused.
    EXPECT_FALSE(InitServer(owner, {QStringLiteral("c"), QStringLiteral("pg_monitor"),
                                    QStringLiteral("t")},
                            &error));
}

}  // namespace
}  // namespace ws
