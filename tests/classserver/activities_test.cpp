// SPDX-License-Identifier: GPL-3.0-or-later
// One round of every activity the program records, through the local store and a real
// server; and what the other computers of the class can see of it on the way.
#include "classserver/answersender.h"
#include "progress/outbox.h"
#include "localstore.h"
#include "serverrig.h"

#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace ws {
namespace {

// Takes a short round of each listed activity from a local store through an Outbox and an
// AnswerSender to a PostgreSQL server, then checks it there with SQL, also after the same answers
// are queued again. The case table drives the parameterized test and is itself checked for
// completeness. A further test on the same fixture reads the server's session view from a second
// connection while a batch is still uncommitted.
struct ActivityCase {
    const char* name;
    Activity activity;
    Outcome outcome;
};

const ActivityCase kEveryActivity[] = {
    {"unit_test", Activity::UnitTest, Outcome::Wrong},
    {"dictation", Activity::Dictation, Outcome::RightSecond},
    {"game", Activity::Game, Outcome::SolvedWithHint},
    {"review", Activity::Review, Outcome::RightFirst},
};

// Compares ordered lists, so a code in ActivityCodes() with no row in the table fails here, and so
// does a row that is repeated or out of place.
TEST(EveryActivity, TheTableNamesEachActivityOnce) {
    QStringList listed;
    for (const ActivityCase& c : kEveryActivity) listed << ActivityCode(c.activity);
    EXPECT_EQ(listed, ActivityCodes());
}

// The TEST_F below uses this fixture without a parameter, so neither it nor the fixture's set-up
// may call GetParam(), which GoogleTest aborts on there.
class ThroughEveryStore : public test::ServerTest, public ::testing::WithParamInterface<ActivityCase> {};

TEST_P(ThroughEveryStore, ARoundArrivesOnce) {
    if (IsSkipped() || HasFatalFailure()) return;
    const ActivityCase& c = GetParam();
    test::LocalStore local;
    ASSERT_TRUE(local.ok());
    // All three Record calls get this one round object; the last query expects their answers under
    // a single round uid.
    ProgressRound round{RoundKey{c.activity, 2, 3, 12}, {}};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(local.store.log().Record(
            round, Answer{QDateTime::currentDateTimeUtc(), 1, QStringLiteral("word%1").arg(i),
                          QStringLiteral("词"), c.outcome,
                          c.activity == Activity::Game ? std::optional<int>(40) : std::nullopt,
                          false, {}}))
            << local.store.LastError().toStdString();
    EXPECT_EQ(local.store.log().AnswerCount(), 3);
    Outbox queue(local.path());
    QString error;
    ASSERT_TRUE(queue.Open(&error)) << error.toStdString();
    AnswerSender sender(rig_->Config(), queue);
    const SendResult r = sender.SendAll(true);
    EXPECT_TRUE(r.reached) << r.error.toStdString();
    EXPECT_EQ(r.refused, 0) << r.error.toStdString();
    EXPECT_EQ(queue.Count(), 0);
    // Sent again (a lost commit answer): still once.
    test::QueryLocal(local.path(), QStringLiteral("INSERT INTO sync_outbox (answer_id, queued_at)"
                                                  " SELECT id, answered_at FROM answer"));
    // sent counts the answers dealt with, not the rows added: it is 3 again while the server still
    // holds 3 rows.
    EXPECT_EQ(sender.SendAll(true).sent, 3);
    EXPECT_EQ(rig_->Scalar(QStringLiteral(
                  "SELECT count(DISTINCT r.uid) || ' ' || min(r.activity) || ' ' || count(*) || ' '"
                  " || min(a.outcome) FROM wordstudy.answer a JOIN wordstudy.study_round r"
                  " ON r.uid = a.round_uid")),
              QStringLiteral("1 %1 3 %2").arg(ActivityCode(c.activity), OutcomeCode(c.outcome)));
}

INSTANTIATE_TEST_SUITE_P(Activities, ThroughEveryStore, ::testing::ValuesIn(kEveryActivity),
                         [](const auto& info) { return std::string(info.param.name); });

// The computers of a class share one role, and a session sees what the other sessions of
// its role are running: the answers go as bound values, never in that text.
TEST_F(ThroughEveryStore, AnotherComputerSeesNoValuesInFlight) {
    if (IsSkipped() || HasFatalFailure()) return;
    test::LocalStore local;
    ASSERT_TRUE(local.ok());
    local.Record(5, QStringLiteral("privateword"));
    Outbox queue(local.path());
    QString error;
    ASSERT_TRUE(queue.Open(&error)) << error.toStdString();
    QSqlDatabase other = rig_->Connect(QStringLiteral("ws_c2"));
    ASSERT_TRUE(other.isOpen());
    QStringList seen;
    AnswerSender sender(rig_->Config(), queue);
    sender.beforeCommit = [&] {
        QSqlQuery q(other);
        // PostgreSQL shows a session's query text to its own role but hides it from other ordinary
        // roles, so this connection must be ws_c2 too. The pid test leaves out this very query.
        q.exec(QStringLiteral("SELECT query FROM pg_stat_activity WHERE pid <> pg_backend_pid()"
                              " AND usename = 'ws_c2'"));
        while (q.next()) seen << q.value(0).toString();
    };
    ASSERT_EQ(sender.SendAll(false).sent, 5);
    // Without the INSERT among the texts seen, the loop below would pass with nothing to check.
    ASSERT_TRUE(seen.join(QLatin1Char('\n')).contains(QStringLiteral("INSERT INTO wordstudy.answer")))
        << seen.join(QLatin1Char('\n')).toStdString();
    for (const QString& text : seen) {
        EXPECT_FALSE(text.contains(QStringLiteral("privateword"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("词"))) << text.toStdString();
    }
}

}  // namespace
}  // namespace ws
