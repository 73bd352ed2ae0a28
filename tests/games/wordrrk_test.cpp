// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/wordrrk.h"
#include "controls/designfont.h"

#include "controls/clickablelabel.h"
#include "games/unittestresults.h"
#include "platform/qtservices.h"
#include "progress/answerlog.h"
#include "progress/progressrecorder.h"
#include "progress/reportreads.h"
#include "store/mdu_mycrypto.h"
#include "storerig.h"

#include <QTemporaryDir>

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace ws::test {
namespace {

// Runs the multiple-choice word test through clicks and key presses on the panel's widgets, then
// checks both the labels a child sees and the figures held by the panel's round. Load fills the
// rig's word store, builds the panel and starts a test. A question is then answered with Choose,
// usually at a place found by PlaceOf, and left by pressing cmdNext. The results window is caught
// by a handler registered under its class name, which reads the dialog while it is open. Tests
// that need special words, sounds or a progress store on disk set these up before the panel is
// built.
class WordRRKTest : public ::testing::Test {
protected:
    // Each English name gets a space at either end, so a test comparing it with a recorded answer
    // trims it first. The meanings are numbered too, so no two words of a loaded unit share one
    // and PlaceOf(true) has a single match. StartTest has already run on return, so the first
    // question is showing.
    void Load(int words) {
        for (int i = 0; i < words; ++i)
            rig.AddWord({1, 1, static_cast<int16_t>(i % 3 + 1), static_cast<int16_t>(i % 2),
                         QStringLiteral(" word%1 ").arg(i), QStringLiteral("意思%1").arg(i)},
                        false, true);
        rig.db->OpenWordStore();
        rig.services.random = &random;  // real draws: the choices must be distinct words
        panel = std::make_unique<WordRRK>(*rig.db, *rig.sound, *recorder, rig.services);
        panel->show();
        panel->StartTest();
    }
    // The place holding the right meaning, or another one.
    int PlaceOf(bool right) {
        // Scans the places from the left and returns the first whose meaning equals the asked one,
        // or with false the first that differs. Meanings are compared, not word indexes, so a
        // second word of the same meaning also counts as right. Empty places are skipped before
        // their value is used as an index into Words().
        const auto& places = panel->round().Choices();
        const QString chinese = panel->round().Current().Chinese;
        for (int i = 0; i < 4; ++i)
            if (places[i] != QuizDraw::kEmpty &&
                (panel->round().Words()[places[i]].Chinese == chinese) == right)
                return i;
        // No such place, as for a wrong choice in a unit of one word; the result must not go to
        // Choose, which uses it as an index.
        return -1;
    }
    // A radio button takes clicks on its indicator and caption, not on the blank space after them,
    // so the click lands near the left edge instead of the default centre.
    void Choose(int option) { QTest::mouseClick(panel->optAns[option], Qt::LeftButton, {}, QPoint(5, 5)); }

    StoreRig rig;
    ClockRandom random;
    std::unique_ptr<ProgressRecorder> recorder = std::make_unique<ProgressRecorder>();
    // Declared last so that it is destroyed first, while the recorder, the random source and the
    // rig it was built with still exist.
    std::unique_ptr<WordRRK> panel;
};

// By keyboard alone, two keys a word: the focus waits on the first choice, after an answer on
// 下一个, and each key press acts where the focus is.
TEST_F(WordRRKTest, AWholeTestTakesTwoKeysAWord) {
    Load(5);
    bool resultsShown = false;
    rig.modal.handlers["ws::UnitTestResults"] = [&](QDialog*) { resultsShown = true; };
    // Qt reports a focus widget only while a window of the application is active, so the loop
    // cannot start before this.
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    int keys = 0;
    for (int q = 0; q < 5; ++q) {
        SCOPED_TRACE(q);
        // From the second round on, this also checks that the key press on cmdNext brought the
        // focus back to the first choice.
        ASSERT_EQ(QApplication::focusWidget(), panel->optAns[0]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        ++keys;
        EXPECT_TRUE(panel->round().Answered());
        ASSERT_EQ(QApplication::focusWidget(), panel->cmdNext);
        QTest::keyClick(QApplication::focusWidget(), q % 2 ? Qt::Key_Space : Qt::Key_Return);
        ++keys;
    }
    EXPECT_TRUE(resultsShown);
    EXPECT_EQ(panel->round().Asked(), 5);
    EXPECT_EQ(keys, 10);
}

// Seven words with kinds cycling by q % 3 give right at 0, 3 and 6, wrong at 1 and 4, and not
// known at 2 and 5: 3, 2 and 2. The share right is 3 / 7 = 42.86, shown as 43, and the words to
// practise are the 2 + 2 not answered rightly.
TEST_F(WordRRKTest, AsksEveryWordOfTheUnitOnceAndCountsTheAnswers) {
    Load(7);
    QString resultsText;
    rig.modal.handlers["ws::UnitTestResults"] = [&](QDialog* d) {
        resultsText = d->findChild<QPlainTextEdit*>("txtResults")->toPlainText();
    };
    std::set<QString> asked;
    for (int q = 0; q < 7; ++q) {
        asked.insert(panel->lblTestWord->text());
        // An exact count, so neither the answer nor the locked click of the question before may
        // have played a sound.
        EXPECT_EQ(rig.audio.played.size(), q + 1) << "spoken when it appears";
        EXPECT_FALSE(panel->cmdNext->isEnabled());
        // Right, right, wrong, not known, ...
        const int kind = q % 3;
        Choose(kind == 0 ? PlaceOf(true) : kind == 1 ? PlaceOf(false) : UnitTestRound::kDontKnow);
        EXPECT_FALSE(panel->Frame1->isEnabled()) << "choices locked";
        EXPECT_EQ(panel->lblAns->text(),
                  QStringLiteral("正确答案是： ") + panel->round().Current().Chinese);
        // If the lock failed, this extra right answer would upset the totals checked after the
        // loop.
        Choose(PlaceOf(true));  // ignored while locked
        QTest::mouseClick(panel->cmdNext, Qt::LeftButton);
    }
    EXPECT_EQ(asked.size(), 7u);
    EXPECT_EQ(panel->round().Right(), 3);
    EXPECT_EQ(panel->round().Wrong(), 2);
    EXPECT_EQ(panel->round().NotKnown(), 2);
    EXPECT_EQ(panel->round().PercentRight(), 43);
    ASSERT_EQ(rig.modal.shown, QStringList{"ws::UnitTestResults"}) << "results after the last";
    EXPECT_TRUE(resultsText.contains(QStringLiteral("答对 3 个")));
    EXPECT_TRUE(resultsText.contains(QStringLiteral("答错 2 个")));
    EXPECT_TRUE(resultsText.contains(QStringLiteral("不知道 2 个")));
    EXPECT_TRUE(resultsText.contains(QStringLiteral("正确率：43%")));
    EXPECT_EQ(panel->round().ToPractise().size(), 4u);
    for (const auto& m : panel->round().ToPractise()) EXPECT_TRUE(resultsText.contains(m.english));
}

// The caption drawn in near-black, not the grey of a disabled control.
int DarkPixels(QWidget* w) {
    // grab() paints the widget in its present state, so a disabled option comes out as the child
    // would see it. Each pixel with a grey value under 60 of 255 adds one.
    const QImage image = w->grab().toImage();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 60;
    return dark;
}

// Before 下一个 the child sees which question this is and whether the choice was right,
// beside the choice, which stays readable.
TEST_F(WordRRKTest, CountsTheQuestionsAndJudgesEachChoiceBesideIt) {
    Load(4);
    struct Step {
        const char* name;
        int kind;  // 0 right, 1 wrong, 2 not known
        const char* mark;
        QColor colour;
    };
    const Step steps[] = {{"right", 0, "✔", QColor(0, 160, 0)},
                          {"wrong", 1, "✘", QColor(224, 0, 0)},
                          {"not known", 2, "✘", QColor(224, 0, 0)}};
    int number = 1;
    for (const Step& st : steps) {
        SCOPED_TRACE(st.name);
        EXPECT_EQ(panel->lblNumber->text(), QStringLiteral("第 %1 个，共 4 个").arg(number));
        // Checked at the top of each step, so it also proves that moving on hides the verdict of
        // the previous question.
        EXPECT_FALSE(panel->lblVerdict->isVisible());
        const int option = st.kind == 0 ? PlaceOf(true) : st.kind == 1 ? PlaceOf(false)
                                                                       : UnitTestRound::kDontKnow;
        Choose(option);
        ASSERT_TRUE(panel->lblVerdict->isVisible());
        EXPECT_EQ(panel->lblVerdict->text(), QString::fromUtf8(st.mark));
        EXPECT_EQ(panel->lblVerdict->palette().color(QPalette::WindowText), st.colour);
        // pos() is relative to Frame1, so it is mapped to panel coordinates before being compared
        // with the verdict's geometry.
        const QRect chosen(panel->Frame1->mapTo(panel.get(), panel->optAns[option]->pos()),
                           panel->optAns[option]->size());
        EXPECT_TRUE(chosen.contains(panel->lblVerdict->geometry().center())) << "beside its choice";
        EXPECT_EQ(panel->lblAns->text(),
                  QStringLiteral("正确答案是： ") + panel->round().Current().Chinese);
        EXPECT_GT(DarkPixels(panel->optAns[option]), 20) << "the locked choice is readable";
        QTest::mouseClick(panel->cmdNext, Qt::LeftButton);
        ++number;
    }
    // Three answers have been given, so the fourth question is showing and still unanswered.
    EXPECT_EQ(panel->lblNumber->text(), QStringLiteral("第 4 个，共 4 个"));
}

// Texts go into a set, so a repeated meaning would leave fewer than 4. All six questions are
// checked, because the last ones must still find three other meanings when most words have been
// asked.
TEST_F(WordRRKTest, FourDistinctMeaningsWithTheRightOneAmongThem) {
    Load(6);
    for (int q = 0; q < 6; ++q) {
        std::set<QString> shown;
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(panel->optAns[i]->isVisibleTo(panel.get()));
            shown.insert(panel->optAns[i]->text());
        }
        EXPECT_EQ(shown.size(), 4u);
        EXPECT_TRUE(shown.count(panel->round().Current().Chinese));
        EXPECT_FALSE(panel->optAns[5]->isVisibleTo(panel.get()));
        Choose(UnitTestRound::kDontKnow);
        QTest::mouseClick(panel->cmdNext, Qt::LeftButton);
    }
}

// "hi" and "hello" both read 你好: the child cannot tell the two choices apart, so either
// is right, beside it and in the figures.
TEST_F(WordRRKTest, TwoWordsOfOneMeaningAreEachRightForTheOther) {
    // Load would give each word its own meaning, so its steps are repeated here with two words
    // that share one.
    for (const char* english : {"hi", "hello"})
        rig.AddWord({1, 1, 1, 0, QString::fromUtf8(english), QStringLiteral("你好")}, false, true);
    rig.db->OpenWordStore();
    rig.services.random = &random;
    panel = std::make_unique<WordRRK>(*rig.db, *rig.sound, *recorder, rig.services);
    panel->show();
    panel->StartTest();
    for (int q = 0; q < 2; ++q) {
        const auto& places = panel->round().Choices();
        const QString asked = panel->round().Current().English;
        int other = -1;
        // Two words fill the first two places, so only those are indexed. The search goes by
        // English, since PlaceOf would accept either place here.
        for (int i = 0; i < 2; ++i)
            if (panel->round().Words()[places[i]].English != asked) other = i;
        ASSERT_GE(other, 0);
        Choose(other);
        EXPECT_EQ(panel->lblVerdict->text(), QStringLiteral("✔")) << asked.toStdString();
        QTest::mouseClick(panel->cmdNext, Qt::LeftButton);
    }
    EXPECT_EQ(panel->round().Right(), 2);
    EXPECT_TRUE(panel->round().ToPractise().empty());
}

TEST_F(WordRRKTest, UnitOfTwoWordsShowsTwoChoices) {
    Load(2);
    int visible = 0;
    // isVisibleTo() yields 0 or 1, so the sum counts the choices shown; the two places without a
    // word must be hidden.
    for (int i = 0; i < 4; ++i) visible += panel->optAns[i]->isVisibleTo(panel.get());
    EXPECT_EQ(visible, 2);
    Choose(PlaceOf(true));
    EXPECT_EQ(panel->round().Right(), 1);
}

TEST_F(WordRRKTest, ResultsAnyTimeAndAFreshTestOnEachStart) {
    Load(4);
    Choose(PlaceOf(false));
    QTest::mouseClick(panel->Command1, Qt::LeftButton);
    EXPECT_EQ(rig.modal.shown.size(), 1);
    EXPECT_TRUE(panel->ResultsText().contains(QStringLiteral("已答 1 个")));
    // Restarted with a question answered but not left, so the choices are still locked and a word
    // is waiting for practice; the new start must clear both.
    panel->StartTest();
    EXPECT_EQ(panel->round().Asked(), 0);
    EXPECT_TRUE(panel->round().ToPractise().empty());
    EXPECT_TRUE(panel->Frame1->isEnabled());
}

TEST_F(WordRRKTest, QuestionLabelKeepsItsDesignedFont) {
    Load(2);
    EXPECT_EQ(panel->lblTestWord->font().families(), DesignFamilies(QStringLiteral("Verdana")));
    for (QRadioButton* option : panel->optAns) {
        EXPECT_EQ(option->font().families(), DesignFamilies(QStringLiteral("宋体")));
        EXPECT_DOUBLE_EQ(option->font().pointSizeF(), 12);
    }
    // Read with pointSizeF(), because the integer pointSize() could not hold the three quarters of
    // a point.
    EXPECT_DOUBLE_EQ(panel->lblTestWord->font().pointSizeF(), 15.75);
}

// QString::trimmed() would also strip the no-break space and lead to a different file name. Both
// the question and the loudspeaker must therefore reach the voice file under the full name.
TEST_F(WordRRKTest, LoudspeakerSpeaksTheWordAsTheQuestionDid) {
    // Only spaces are trimmed from a word: a trailing no-break space is part of its name.
    const QString english = QStringLiteral("apple") + QChar(0x00A0);
    rig.AddWord({1, 1, 1, 0, english, QStringLiteral("苹果")});
    const QString plain = rig.Path("voice/" + english + ".wav");
    // The word is added without the sound flag and its voice file made by hand: written as a wav,
    // scrambled in place, then renamed, so that only the .abw file is left to play from.
    WriteWav(plain);
    mdu_MyCrypto::ScrambleFile(plain);
    QFile::rename(plain, rig.Path("voice/" + english + ".abw"));
    rig.db->OpenWordStore();
    panel = std::make_unique<WordRRK>(*rig.db, *rig.sound, *recorder, rig.services);
    panel->show();
    panel->StartTest();
    ASSERT_EQ(rig.audio.played.size(), 1);
    QTest::mouseClick(panel->imgSound, Qt::LeftButton);
    ASSERT_EQ(rig.audio.played.size(), 2);
    EXPECT_EQ(rig.audio.played[1], rig.audio.played[0]);
}

TEST_F(WordRRKTest, ExitAndLoudspeaker) {
    Load(3);
    bool exited = false;
    panel->onExit = [&] { exited = true; };
    QTest::mouseClick(panel->Command2, Qt::LeftButton);
    EXPECT_TRUE(exited);
    // The question has already been spoken on appearing, so the click is measured against the
    // count so far.
    const int before = rig.audio.played.size();
    QTest::mouseClick(panel->imgSound, Qt::LeftButton);
    ASSERT_EQ(rig.audio.played.size(), before + 1);
    EXPECT_TRUE(rig.audio.played.last().endsWith("voice/" + panel->lblTestWord->text() + ".wav"));
}

}  // namespace
}  // namespace ws::test

namespace ws::test {
namespace {

TEST_F(WordRRKTest, EveryAnswerIsRecordedRightWrongOrNotKnown) {
    QTemporaryDir tmp;
    // Replaced before Load, because the panel is built with whichever recorder the fixture holds
    // at that moment.
    recorder = std::make_unique<ProgressRecorder>(
        std::make_unique<ProgressStore>(tmp.path() + "/p.sqlite"));
    Load(3);
    // Load has already started a test; starting again before any answer must add no rows, as
    // exactly three are expected below.
    panel->StartTest();
    std::vector<QString> asked;
    for (int q = 0; q < 3; ++q) {
        asked.push_back(panel->round().Current().English.trimmed());
        Choose(q == 0 ? PlaceOf(true) : q == 1 ? PlaceOf(false) : UnitTestRound::kDontKnow);
        QTest::mouseClick(panel->cmdNext, Qt::LeftButton);
    }
    const auto rows = recorder->store()->log().Answers();
    ASSERT_EQ(rows.size(), 3u);
    const Outcome want[] = {Outcome::Right, Outcome::Wrong, Outcome::NotKnown};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].activity, Activity::UnitTest);
        EXPECT_EQ(rows[i].answer.english, asked[i]);
        EXPECT_EQ(rows[i].answer.outcome, want[i]);
    }
    // Load puts its words in one unit, so front() is that unit. One right out of three gives 1/3:
    // the wrong and the not known answer both count in the total.
    EXPECT_DOUBLE_EQ(*recorder->store()->report().Units().front().latestTest, 1.0 / 3);
}

}  // namespace
}  // namespace ws::test
