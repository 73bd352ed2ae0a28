// SPDX-License-Identifier: GPL-3.0-or-later
// Today's review on the dictation panel: the due words of earlier days, most overdue first,
// each answer kept once in its own unit's review round and moving the word's state.
#include "games/wordwrite.h"

#include "progress/answerlog.h"
#include "progress/progressrecorder.h"
#include "review/todaysreview.h"
#include "storerig.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

class ReviewSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.AddWord({1, 2, 1, 0, "apple", "苹果"}, true, true);
        rig.reader.lastUnit = 2;
        rig.db->OpenWordStore();
        const QString path = tmp.path() + "/progress.sqlite";
        {
            // Earlier days, in two units; noon UTC stays on its date in every zone.
            ProgressStore store(path);
            ASSERT_TRUE(store.Open());
            auto add = [&](int unit, const char* english, const char* chinese, Outcome o,
                           const char* day) {
                ProgressRound round{{Activity::Dictation, 1, unit, 3}, {}};
                Answer a;
                a.english = english;
                a.chinese = QString::fromUtf8(chinese);
                a.outcome = o;
                a.time = QDateTime(QDate::fromString(day, Qt::ISODate), QTime(12, 0), Qt::UTC);
                ASSERT_TRUE(store.log().Record(round, a));
            };
            add(2, "apple", "苹果", Outcome::RightFirst, "2026-12-01");     // due on the 3rd
            add(3, "ice cream", "冰淇淋", Outcome::Missed, "2026-12-10");  // due on the 11th
            add(2, "T-shirt", "T恤衫", Outcome::RightFirst, "2026-12-18"); // not yet
        }
        auto now = [this] { return now_; };
        recorder = std::make_unique<ProgressRecorder>(std::make_unique<ProgressStore>(path), now);
        review = std::make_unique<TodaysReview>(*recorder, recorder->session(), now);
        panel = std::make_unique<WordWrite>(*rig.db, *rig.sound, *rig.folder, *rig.crypto,
                                            *recorder, rig.services);
        panel->SetReview(review.get());
        panel->show();
        panel->activateWindow();
        QTest::qWaitForWindowActive(panel.get());
    }
    void Type(const QString& text) {
        panel->txtAnswer->clear();
        QTest::keyClicks(panel->txtAnswer, text);
        QTest::keyClick(panel->txtAnswer, Qt::Key_Return);
    }

    QDateTime now_{QDate(2026, 12, 19), QTime(12, 0), Qt::UTC};
    StoreRig rig;
    QTemporaryDir tmp;
    std::unique_ptr<ProgressRecorder> recorder;
    std::unique_ptr<TodaysReview> review;
    std::unique_ptr<WordWrite> panel;
};

TEST_F(ReviewSessionTest, TheDueWordsAreAskedMostOverdueFirstAndEachAnswerKeptOnce) {
    panel->StartDictation();
    EXPECT_TRUE(panel->cmdReview->isVisible());
    EXPECT_EQ(panel->cmdReview->text(), QStringLiteral("今日复习 (2)"));
    QTest::mouseClick(panel->cmdReview, Qt::LeftButton);
    ASSERT_TRUE(panel->reviewing());
    ASSERT_EQ(panel->round().Total(), 2);
    // The missed word has the lower chance of recall, though the other waited longer.
    EXPECT_EQ(panel->round().CurrentEnglish(), "ice cream");
    EXPECT_EQ(panel->lblChinese->text(), QStringLiteral("冰淇淋"));
    Type("Ice cream");
    EXPECT_EQ(panel->cmdReview->text(), QStringLiteral("今日复习 (1)"));  // at once, not at the end
    rig.timeline.Advance(WordWrite::kNextWordDelayMs);
    EXPECT_EQ(panel->round().CurrentEnglish(), "apple");
    Type("appel");
    Type("aple");
    EXPECT_EQ(panel->round().Missed(), 1);
    QTest::keyClick(panel->txtAnswer, Qt::Key_Return);
    EXPECT_FALSE(panel->round().HasWord());
    EXPECT_EQ(rig.modal.shown, QStringList{"ws::UnitTestResults"});

    const auto rows = recorder->store()->log().Answers();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[3].activity, Activity::Review);
    EXPECT_EQ(rows[3].unit, 3);  // the word's own unit
    EXPECT_EQ(rows[3].answer.outcome, Outcome::RightFirst);
    EXPECT_EQ(rows[4].activity, Activity::Review);
    EXPECT_EQ(rows[4].unit, 2);
    EXPECT_EQ(rows[4].answer.outcome, Outcome::Missed);
    // The answers moved both words past today.
    EXPECT_EQ(panel->cmdReview->text(), QStringLiteral("今日复习 (0)"));
    EXPECT_EQ(review->plan().DueCount(), 0);
}

TEST_F(ReviewSessionTest, WithNothingDueItSaysWhenTheNextWordsAre) {
    // Noon on the 1st, after apple's answer and before the others: those, stamped ahead of
    // the clock, count as given now (ice cream's miss back tomorrow, T-shirt the day after).
    now_ = QDateTime(QDate(2026, 12, 1), QTime(13, 0), Qt::UTC);
    QTest::mouseClick(panel->cmdReview, Qt::LeftButton);
    EXPECT_FALSE(panel->reviewing());
    ASSERT_EQ(rig.prompter.asked.size(), 1u);
    EXPECT_EQ(rig.prompter.asked[0].title, QStringLiteral("今日复习"));
    EXPECT_EQ(rig.prompter.asked[0].text, QStringLiteral("明天有 1 个单词要复习"));
    EXPECT_EQ(recorder->store()->log().AnswerCount(), 3);
}

}  // namespace
}  // namespace ws::test
