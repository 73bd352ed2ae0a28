// SPDX-License-Identifier: GPL-3.0-or-later
// Today's review reads the store once and then only what was written since: answers written
// by this program or by another copy on the same store count at once, and removed ones
// (a learner's records) are gone at the next look.
#include "progress/progressrecorder.h"
#include "review/todaysreview.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

class TodaysReviewTest : public ::testing::Test {
protected:
    void Add(ProgressStore& store, const char* english, Outcome outcome, int daysAgo) {
        ProgressRound round{{Activity::Dictation, 1, 1, 5}, {}};
        Answer a;
        a.english = english;
        a.chinese = QStringLiteral("词");
        a.outcome = outcome;
        a.time = now.addDays(-daysAgo);
        ASSERT_TRUE(store.Record(round, a));
    }

    QTemporaryDir tmp;
    QString path = tmp.path() + "/progress.sqlite";
    QDateTime now{QDate(2026, 12, 19), QTime(12, 0), Qt::UTC};
};

TEST_F(TodaysReviewTest, NewAnswersFromAnyCopyCountAndRemovedOnesGo) {
    ProgressRecorder recorder(std::make_unique<ProgressStore>(path), [this] { return now; });
    ASSERT_TRUE(recorder.Open());
    Add(*recorder.store(), "apple", Outcome::RightFirst, 10);
    TodaysReview review(recorder, [this] { return now; });
    review.Preload(path);
    EXPECT_EQ(review.Refresh().DueCount(), 1);
    {
        ProgressStore other(path);  // another copy of the program
        ASSERT_TRUE(other.Open());
        Add(other, "pear", Outcome::Missed, 3);
        Add(other, "apple", Outcome::RightFirst, 0);  // reviewed today: no longer due
    }
    const ReviewPlan& plan = review.Refresh();
    EXPECT_EQ(plan.DueCount(), 1);
    ASSERT_EQ(plan.Due(20).size(), 1u);
    EXPECT_EQ(plan.Due(20)[0].word->english, "pear");
    EXPECT_EQ(plan.Due(20)[0].word->memory.reviews(), 1);
    {
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "remove");
        d.setDatabaseName(path);
        ASSERT_TRUE(d.open());
        ASSERT_TRUE(QSqlQuery(d).exec("DELETE FROM answer WHERE english = 'pear'"));
        d.close();
    }
    QSqlDatabase::removeDatabase("remove");
    EXPECT_EQ(review.Refresh().DueCount(), 0);
    EXPECT_EQ(review.plan().Weakest(10).size(), 1u);  // apple alone
}

}  // namespace
}  // namespace ws::test
