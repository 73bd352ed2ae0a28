// SPDX-License-Identifier: GPL-3.0-or-later
// Who an answer belongs to on the server: rounds and learners by the ids made where they
// are made, never a computer id plus a local row id.
#include "classserver/answersender.h"
#include "localstore.h"
#include "progress/learnerlist.h"
#include "progress/outbox.h"
#include "serverrig.h"

#include <QFile>

#include <gtest/gtest.h>

namespace ws {
namespace {

using test::LocalStore;

class Identity : public test::ServerTest {
protected:
    // Sends every queued answer of the store at `path`.
    SendResult Send(const QString& path) {
        Outbox queue(path);
        QString error;
        EXPECT_TRUE(queue.Open(&error)) << error.toStdString();
        AnswerSender sender(rig_->Config(), queue);
        return sender.SendAll(true);
    }
    // A copy of the store, as a disk image or a backup carries it.
    QString CopyOf(LocalStore& from, QTemporaryDir& to) {
        const QString path = to.filePath(QStringLiteral("progress.sqlite"));
        test::QueryLocal(from.path(), QStringLiteral("VACUUM INTO '%1'").arg(path));
        EXPECT_TRUE(QFile::exists(path));
        return path;
    }
};

// Two computers set up from one image: each goes on with its own rounds, and every answer
// arrives once, in the round it was given in.
TEST_F(Identity, AStoreCopiedToASecondComputerFilesNothingUnderTheFirstsRounds) {
    LocalStore first;
    first.Record(4);
    ASSERT_TRUE(Send(first.path()).reached);
    QTemporaryDir image;
    const QString copied = CopyOf(first, image);
    ProgressStore second(copied);
    ASSERT_TRUE(second.Open());
    first.round = ProgressRound{RoundKey{Activity::UnitTest, 1, 1, 10}, {}};
    first.Record(3);
    ProgressRound dictation{RoundKey{Activity::Dictation, 2, 2, 10}, {}};
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(second.log().Record(
            dictation, Answer{QDateTime::currentDateTimeUtc(), 1, QStringLiteral("d%1").arg(i),
                              QStringLiteral("词"), Outcome::RightFirst, {}, false, {}}));
    for (const QString& path : {first.path(), copied}) {
        const SendResult r = Send(path);
        EXPECT_TRUE(r.reached && r.refused == 0) << r.error.toStdString();
    }
    EXPECT_EQ(rig_->Scalar(QStringLiteral("SELECT count(*) || '/' || count(DISTINCT uid) FROM wordstudy.answer")),
              QStringLiteral("12/12"));
    // Each round holds only answers of its own activity.
    EXPECT_EQ(rig_->Scalar(QStringLiteral(
                  "SELECT string_agg(r.activity || ':' || n, ',' ORDER BY r.activity) FROM"
                  " (SELECT round_uid, count(*) AS n FROM wordstudy.answer GROUP BY round_uid) a"
                  " JOIN wordstudy.study_round r ON r.uid = a.round_uid")),
              QStringLiteral("dictation:4,dictation:5,unit_test:3"));
}

// A round id the server has with other content (a restored store whose id was taken since):
// refused, given a fresh id here, sent again; the server's round keeps only its own answers.
TEST_F(Identity, ARoundIdTakenWithOtherContentIsRenewedAndSentAgain) {
    LocalStore first;
    first.Record(2);
    ASSERT_TRUE(Send(first.path()).reached);
    const QString taken = test::QueryLocalValue(first.path(), QStringLiteral("SELECT uid FROM study_round")).toString();
    LocalStore other;
    other.round = ProgressRound{RoundKey{Activity::Game, 3, 1, 6}, {}};
    other.Record(3);
    test::QueryLocal(other.path(), QStringLiteral("UPDATE study_round SET uid = '%1'").arg(taken));
    const SendResult r = Send(other.path());
    EXPECT_TRUE(r.reached) << r.error.toStdString();
    EXPECT_EQ(r.sent, 3);
    EXPECT_EQ(r.refused, 0) << r.error.toStdString();
    EXPECT_NE(test::QueryLocalValue(other.path(), QStringLiteral("SELECT uid FROM study_round")).toString(), taken);
    EXPECT_EQ(rig_->Scalar(QStringLiteral("SELECT string_agg(r.activity || ':' || (SELECT count(*)"
                                          " FROM wordstudy.answer a WHERE a.round_uid = r.uid), ','"
                                          " ORDER BY r.activity) FROM wordstudy.study_round r")),
              QStringLiteral("dictation:2,game:3"));
}

// Every computer's first learner is "我": two computers' are two children on the server,
// and a child renamed is one child with the new name.
TEST_F(Identity, LearnersAreKnownByTheirIdsNotTheirNames) {
    LocalStore a, b;
    a.Record(2);
    b.Record(3);
    ASSERT_TRUE(Send(a.path()).reached);
    ASSERT_TRUE(Send(b.path()).reached);
    EXPECT_EQ(rig_->Scalar(QStringLiteral("SELECT count(*) || ' ' || min(name) FROM wordstudy.learner")),
              QStringLiteral("2 我"));
    ASSERT_EQ(a.store.learners().Rename(a.store.learners().First(), QStringLiteral("小明")), LearnerEdit::Done);
    a.round = ProgressRound{RoundKey{Activity::UnitTest, 1, 3, 10}, {}};
    a.Record(1);
    ASSERT_TRUE(Send(a.path()).reached);
    EXPECT_EQ(rig_->Scalar(QStringLiteral("SELECT string_agg(l.name || ':' || (SELECT count(*) FROM"
                                          " wordstudy.study_round r WHERE r.learner_uid = l.uid), ','"
                                          " ORDER BY l.name) FROM wordstudy.learner l")),
              QStringLiteral("小明:2,我:1"));
}

}  // namespace
}  // namespace ws
