// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick over a real store: only spelling answers count, one word's spellings are one
// log whatever their case, learners apart and together, the store only read.
#include "progress/answerlog.h"
#include "progress/learnerlist.h"
#include "progress/progressstore.h"
#include "review/memoryevaluation.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

QByteArray Digest(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

struct Given {
    const char* english;
    Outcome outcome;
    const char* at;  // noon UTC: the same calendar day in every zone a school is in
};

void Record(ProgressStore& store, qint64 learner, Activity activity, std::initializer_list<Given> answers) {
    ProgressRound round{{activity, 1, 1, 10, QString(), learner}, {}};
    for (const Given& g : answers) {
        Answer a;
        a.english = QString::fromUtf8(g.english);
        a.outcome = g.outcome;
        a.chinese = QStringLiteral("词");
        a.time = QDateTime::fromString(QString::fromLatin1(g.at), Qt::ISODate);
        ASSERT_TRUE(store.log().Record(round, a)) << store.LastError().toStdString();
    }
}

TEST(MemoryEvaluation, ScoresEachLearnersLaterDaySpellingsAndAllTogether) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/progress.sqlite";
    {
        ProgressStore store(path);
        ASSERT_TRUE(store.Open());
        qint64 second = 0;
        ASSERT_EQ(store.learners().Add(QStringLiteral("小红"), &second), LearnerEdit::Done);
        Record(store, store.learners().First(), Activity::Dictation,
               {{"apple", Outcome::RightFirst, "2026-12-01T12:00:00Z"},
                {"Apple", Outcome::Missed, "2026-12-04T12:00:00Z"},       // the same word
                {"apple", Outcome::RightFirst, "2026-12-04T12:30:00Z"},   // the same day
                {"pear", Outcome::RightFirst, "2026-12-02T12:00:00Z"},
                {"pear", Outcome::RightSecond, "2026-12-09T12:00:00Z"}});
        // Recognised: another memory, not scored.
        Record(store, store.learners().First(), Activity::UnitTest,
               {{"apple", Outcome::Right, "2026-12-06T12:00:00Z"}});
        Record(store, second, Activity::Dictation,
               {{"cat", Outcome::RightFirst, "2026-12-01T12:00:00Z"},
                {"cat", Outcome::RightFirst, "2026-12-20T12:00:00Z"}});
    }
    const QByteArray before = Digest(path);
    const MemoryParameters other = [] {
        MemoryParameters w = DefaultMemoryParameters();
        w[20] = 0.4;
        return w;
    }();
    QString why;
    const auto rows = EvaluateMemory(path, {{"defaults", DefaultMemoryParameters()}, {"other", other}}, &why);
    EXPECT_EQ(why, QString());
    EXPECT_EQ(Digest(path), before) << "the store is only read";
    ASSERT_EQ(rows.size(), 6u);
    // The learners in the order they first answered, each with every set, all last.
    EXPECT_EQ(rows[0].learner, QStringLiteral("我"));
    EXPECT_EQ(rows[0].parameters, "defaults");
    EXPECT_EQ(rows[1].parameters, "other");
    EXPECT_EQ(rows[2].learner, QStringLiteral("小红"));
    EXPECT_TRUE(rows[4].learner.isEmpty());
    EXPECT_EQ(rows[0].answers, 5);
    EXPECT_EQ(rows[0].score.predictions, 2) << "apple on day 4 and pear on day 9; not the same-day retry";
    EXPECT_EQ(rows[2].score.predictions, 1);
    EXPECT_EQ(rows[4].answers, 7);
    EXPECT_EQ(rows[4].score.predictions, 3);

    // The same answers by hand: apple Good, then a miss 3 days later; pear Good, Hard 7 days on.
    const std::vector<FitCard> mine = {
        {{{Rating::Good, 0, true}, {Rating::Again, 3, true}, {Rating::Good, 0, true}}},
        {{{Rating::Good, 0, true}, {Rating::Hard, 7, true}}}};
    EXPECT_NEAR(rows[0].score.logLoss, ScoreMemory(mine, DefaultMemoryParameters()).logLoss, 1e-12);
    EXPECT_NEAR(rows[1].score.logLoss, ScoreMemory(mine, other).logLoss, 1e-12);

    const QStringList csv = MemoryEvaluationCsv(rows).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(csv.size(), 7);
    EXPECT_EQ(csv[0], "learner,parameters,answers,predictions,log_loss,rmse_bins");
    EXPECT_TRUE(csv[5].startsWith(",\"defaults\",7,3,")) << csv[5].toStdString();
}

TEST(MemoryEvaluation, AStoreThatCannotBeReadGivesItsReason) {
    QTemporaryDir tmp;
    QString why;
    EXPECT_TRUE(EvaluateMemory(tmp.path() + "/none.sqlite", {{"defaults", DefaultMemoryParameters()}}, &why)
                    .empty());
    EXPECT_FALSE(why.isEmpty());
}

}  // namespace
}  // namespace ws::test
