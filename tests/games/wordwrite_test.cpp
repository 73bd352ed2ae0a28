// SPDX-License-Identifier: GPL-3.0-or-later
// The dictation panel driven through widget events: a full round of a small unit with a word
// right at the first try, one at the second, and one missed; the counts, the results window,
// and the answers in the progress store.
#include "games/wordwrite.h"

#include "controls/clickablelabel.h"
#include "filebytes.h"
#include "games/unittestresults.h"
#include "progress/answerlog.h"
#include "progress/progressrecorder.h"
#include "storerig.h"

#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace ws::test {
namespace {

class WordWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.AddWord({1, 2, 1, 0, " apple ", "苹果"}, true, true);
        rig.AddWord({1, 2, 2, 0, "T-shirt", "T恤衫"}, true, true);
        rig.AddWord({1, 2, 3, 1, "ice cream", "冰淇淋"}, false, true);
        rig.reader.lastUnit = 2;
        rig.db->OpenWordStore();
        recorder = std::make_unique<ProgressRecorder>(
            std::make_unique<ProgressStore>(tmp.path() + "/progress.sqlite"));
        panel = std::make_unique<WordWrite>(*rig.db, *rig.sound, *rig.folder, *rig.crypto,
                                            *recorder, rig.services);
        panel->show();
        panel->activateWindow();
        QTest::qWaitForWindowActive(panel.get());
        panel->StartDictation();
    }
    void Type(const QString& text) {
        panel->txtAnswer->clear();
        QTest::keyClicks(panel->txtAnswer, text);
        QTest::keyClick(panel->txtAnswer, Qt::Key_Return);
    }
    int Spoken(const QString& word) {
        return rig.audio.played.filter("voice/" + word + ".wav").size();
    }

    StoreRig rig;
    QTemporaryDir tmp;
    std::unique_ptr<ProgressRecorder> recorder;
    std::unique_ptr<WordWrite> panel;
};

TEST_F(WordWriteTest, AFullRoundCountsFirstSecondAndMissedWords) {
    QString resultsText;
    rig.modal.handlers["ws::UnitTestResults"] = [&](QDialog* d) {
        resultsText = d->findChild<QPlainTextEdit*>("txtResults")->toPlainText();
    };
    std::map<QString, Outcome> seen;
    for (int word = 0; word < 3; ++word) {
        const QString english = panel->round().CurrentEnglish();
        SCOPED_TRACE(english.toStdString());
        EXPECT_EQ(panel->lblChinese->text(), panel->round().Current().Chinese.trimmed());
        EXPECT_TRUE(panel->txtAnswer->hasFocus());
        EXPECT_FALSE(panel->txtAnswer->isReadOnly());
        EXPECT_EQ(Spoken(english), 1);  // once when it appears
        EXPECT_EQ(panel->lblNumber->text(), QStringLiteral("第 %1 个，共 3 个").arg(word + 1));
        if (english == "apple") {
            Type("  Apple ");
            EXPECT_EQ(panel->lblTick->text(), QStringLiteral("✔"));
            EXPECT_TRUE(rig.audio.played.last().endsWith("SuccessWav1.wav"));
            EXPECT_TRUE(panel->txtAnswer->isReadOnly());
            EXPECT_FALSE(panel->cmdCheck->isEnabled());
            // After a moment, the next word by itself.
            rig.timeline.Advance(WordWrite::kNextWordDelayMs);
            seen[english] = Outcome::RightFirst;
        } else if (english == "T-shirt") {
            Type("Tshirt");
            EXPECT_TRUE(panel->lblMark->text().contains("color:#e00000"));
            // Where it is wrong, and the word again; the spelling would make it copying.
            EXPECT_FALSE(panel->lblMark->text().contains(QStringLiteral("正确的")));
            EXPECT_FALSE(panel->lblMark->text().contains("-"));
            EXPECT_EQ(Spoken(english), 2);
            EXPECT_TRUE(panel->imgHint->isVisible());  // the picture as a hint
            EXPECT_FALSE(panel->txtAnswer->isReadOnly());
            EXPECT_FALSE(panel->cmdNext->isEnabled());
            Type("t-shirt");
            EXPECT_EQ(panel->lblTick->text(), QStringLiteral("✔"));
            rig.timeline.Advance(WordWrite::kNextWordDelayMs);
            seen[english] = Outcome::RightSecond;
        } else {
            Type("");  // not checked, costs no try
            EXPECT_EQ(panel->round().Tries(), 0);
            Type("icecream");
            Type("ice-cream");
            EXPECT_TRUE(panel->txtAnswer->isReadOnly());
            EXPECT_TRUE(panel->lblMark->text().contains("<u>&nbsp;</u></span>cream"));  // the blank marked
            EXPECT_EQ(Spoken(english), 3);  // again at each miss, the second with the spelling
            EXPECT_TRUE(panel->cmdNext->isEnabled());
            EXPECT_TRUE(panel->txtAnswer->hasFocus());
            QTest::keyClick(panel->txtAnswer, Qt::Key_Return);  // Enter moves on, as 下一个 does
            seen[english] = Outcome::Missed;
        }
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_FALSE(panel->round().HasWord());
    EXPECT_EQ(panel->round().RightFirst(), 1);
    EXPECT_EQ(panel->round().RightSecond(), 1);
    EXPECT_EQ(panel->round().Missed(), 1);
    EXPECT_TRUE(panel->lblCounts->text().contains(QStringLiteral("第一次写对：1")));
    EXPECT_TRUE(panel->lblCounts->text().contains(QStringLiteral("没写对：1")));
    // The end of the round opens the results: the missed word with its meaning.
    EXPECT_EQ(rig.modal.shown, QStringList{"ws::UnitTestResults"});
    EXPECT_TRUE(resultsText.contains(QStringLiteral("ice cream  冰淇淋")));
    EXPECT_FALSE(resultsText.contains("apple  "));

    const auto rows = recorder->store()->log().Answers();
    ASSERT_EQ(rows.size(), 3u);
    for (const AnswerRow& row : rows) {
        EXPECT_EQ(row.activity, Activity::Dictation);
        EXPECT_EQ(row.book, 1);
        EXPECT_EQ(row.unit, 2);
        EXPECT_EQ(row.answer.outcome, seen[row.answer.english]) << row.answer.english.toStdString();
    }
    EXPECT_EQ(rows[0].answer.section,
              rows[0].answer.english == "apple" ? 1 : rows[0].answer.english == "T-shirt" ? 2 : 3);
}

// A link in place of a word's picture is no picture, as in every other panel: the miss
// shows no hint, and the link and what it leads to stay as they are.
TEST_F(WordWriteTest, ALinkInPlaceOfThePictureShowsNoHint) {
    const QString outside = rig.PictureLinkTargets(0xFFCC2222).front();
    const QByteArray before = ReadBytes(outside);
    rig.LinkPicture("ice cream", outside);
    while (panel->round().CurrentEnglish() != "ice cream") {
        Type(panel->round().CurrentEnglish());
        rig.timeline.Advance(WordWrite::kNextWordDelayMs);
    }
    Type("icecream");
    EXPECT_FALSE(panel->txtAnswer->isReadOnly());  // a first miss
    EXPECT_FALSE(panel->imgHint->isVisible());
    EXPECT_TRUE(QFileInfo(rig.Path("Pics/ice cream.jpg")).isSymLink());
    EXPECT_EQ(ReadBytes(outside), before);
}

TEST_F(WordWriteTest, DontKnowShowsTheSpellingAndResultsOpenAtAnyTime) {
    const QString english = panel->round().CurrentEnglish();
    QTest::mouseClick(panel->cmdDontKnow, Qt::LeftButton);
    EXPECT_TRUE(panel->lblMark->text().contains(english.toHtmlEscaped()));
    EXPECT_EQ(Spoken(english), 2);
    EXPECT_EQ(panel->round().Missed(), 1);
    QString resultsText;
    rig.modal.handlers["ws::UnitTestResults"] = [&](QDialog* d) {
        resultsText = d->findChild<QPlainTextEdit*>("txtResults")->toPlainText();
    };
    QTest::mouseClick(panel->Command1, Qt::LeftButton);
    EXPECT_TRUE(resultsText.contains(QStringLiteral("已听写 1 个")));
    // The loudspeaker speaks the word again.
    QTest::mouseClick(panel->imgSound, Qt::LeftButton);
    EXPECT_EQ(Spoken(english), 3);
}

TEST_F(WordWriteTest, HiddenAfterARightWordItSaysNothingMore) {
    Type(panel->round().CurrentEnglish());
    const int played = rig.audio.played.size();
    panel->hide();
    rig.timeline.Advance(10 * WordWrite::kNextWordDelayMs);
    EXPECT_EQ(rig.audio.played.size(), played);
}

TEST_F(WordWriteTest, ResultsOpenedBeforeTheNextWordHoldItBack) {
    Type(panel->round().CurrentEnglish());
    int playedWhileOpen = -1;
    rig.modal.handlers["ws::UnitTestResults"] = [&](QDialog*) {
        const int before = rig.audio.played.size();
        rig.timeline.Advance(10 * WordWrite::kNextWordDelayMs);
        playedWhileOpen = rig.audio.played.size() - before;
    };
    const QString first = panel->round().CurrentEnglish();
    QTest::mouseClick(panel->Command1, Qt::LeftButton);
    EXPECT_EQ(playedWhileOpen, 0);
    EXPECT_NE(panel->round().CurrentEnglish(), first);  // and comes when it closes
    EXPECT_FALSE(panel->txtAnswer->isReadOnly());
}

// A modal window the panel did not open itself (the score report over the main window).
TEST_F(WordWriteTest, AnyModalWindowHoldsTheNextWordBack) {
    Type(panel->round().CurrentEnglish());
    const QString first = panel->round().CurrentEnglish();
    const int played = rig.audio.played.size();
    auto report = std::make_unique<QDialog>();
    report->setWindowModality(Qt::ApplicationModal);
    report->show();
    rig.timeline.Advance(10 * WordWrite::kNextWordDelayMs);
    EXPECT_EQ(rig.audio.played.size(), played);
    EXPECT_EQ(panel->round().CurrentEnglish(), first);
    report.reset();
    rig.timeline.Advance(WordWrite::kNextWordDelayMs);
    EXPECT_NE(panel->round().CurrentEnglish(), first);
    EXPECT_EQ(Spoken(panel->round().CurrentEnglish()), 1);
}

TEST_F(WordWriteTest, TheEntryTakesAtMost255Characters) {
    QTest::keyClicks(panel->txtAnswer, QString(300, QLatin1Char('a')));
    EXPECT_EQ(panel->txtAnswer->text().size(), 255);
}

TEST_F(WordWriteTest, ExitReturnsAndANewPressStartsAfresh) {
    bool exited = false;
    panel->onExit = [&] { exited = true; };
    QTest::mouseClick(panel->cmdDontKnow, Qt::LeftButton);
    QTest::mouseClick(panel->Command2, Qt::LeftButton);
    EXPECT_TRUE(exited);
    panel->StartDictation();
    EXPECT_EQ(panel->round().Missed(), 0);
    EXPECT_FALSE(panel->txtAnswer->isReadOnly());
}

}  // namespace
}  // namespace ws::test
