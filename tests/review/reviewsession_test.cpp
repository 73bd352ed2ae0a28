// SPDX-License-Identifier: GPL-3.0-or-later
// Today's review session decides what is asked and where each answer goes: at most the
// session's count of the due words, the count on the button still every due word, and each
// answer in a review round of its word's own unit, one round per unit.
#include "progress/answerlog.h"
#include "progress/progressrecorder.h"
#include "review/reviewsession.h"
#include "review/todaysreview.h"

#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

TEST(ReviewSession, AsksTheSessionsCountAndFilesEachAnswerUnderItsUnit) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/progress.sqlite";
    const QDateTime now(QDate(2026, 12, 19), QTime(12, 0), Qt::UTC);
    ProgressRecorder recorder(std::make_unique<ProgressStore>(path), [now] { return now; });
    ASSERT_TRUE(recorder.Open());
    const struct {
        int unit;
        const char* english;
        int daysAgo;
    } earlier[] = {{2, "apple", 18}, {3, "ice cream", 9}, {3, "pear", 12}};
    for (const auto& e : earlier) {
        ProgressRound round{{Activity::Dictation, 1, e.unit, 3}, {}};
        Answer a;
        a.english = e.english;
        a.chinese = QStringLiteral("词");
        a.outcome = Outcome::Missed;
        a.time = now.addDays(-e.daysAgo);
        ASSERT_TRUE(recorder.store()->log().Record(round, a));
    }
    TodaysReview review(recorder, recorder.session(), [now] { return now; }, 2);

    ReviewSession session(review, recorder.Key(1, 1));
    EXPECT_EQ(session.dueCount(), 3);
    ASSERT_EQ(session.words().size(), 2u);
    EXPECT_EQ(session.key().activity, Activity::Review);
    EXPECT_EQ(session.key().wordCount, 2);
    for (size_t i = 0; i < session.words().size(); ++i) {
        Answer a;
        a.english = session.words()[i].english;
        a.outcome = Outcome::RightFirst;
        session.Record(recorder, i, a);
    }
    session.Record(recorder, 7, Answer{});  // no such word: nothing kept
    const std::vector<AnswerRow> rows = recorder.store()->log().Answers();
    ASSERT_EQ(rows.size(), 5u);
    for (size_t i = 3; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].activity, Activity::Review);
        const auto asked = std::find_if(std::begin(earlier), std::end(earlier), [&](const auto& e) {
            return rows[i].answer.english == QLatin1String(e.english);
        });
        ASSERT_NE(asked, std::end(earlier));
        EXPECT_EQ(rows[i].unit, asked->unit);  // the word's own unit, not the open one
    }
    EXPECT_EQ(ReviewSession::PlanOf(review).DueCount(), 1);  // the answered ones are no longer due
}

}  // namespace
}  // namespace ws::test
