// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/formrrk.h"

#include "platform/qtservices.h"
#include "storerig.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace ws {
namespace {

using test::StoreRig;
using test::WordRow;

// Drives the multiple-choice quiz window through simulated mouse clicks and reads the outcome back
// from its child widgets, found by object name. Load fills the store and builds the window, Ask
// queues random values so that a chosen word stands at a chosen place, then Choose and Ok play the
// child's part. Sound requests are read from the rig's audio log and the result picture is told
// apart by its colour. Indexes passed to Ask are positions in kWords, so the tests rely on the
// game list keeping that order.
constexpr QRgb kBook = 0xFF20B040;  // right
constexpr QRgb kGame = 0xFFD02020;  // wrong

// " bird " carries blanks on purpose: the window shows it as stored but must look up its sound as
// "bird".
const WordRow kWords[] = {
    {.english = "apple", .chinese = "苹果"}, {.english = " bird ", .chinese = "鸟"},
    {.english = "cat", .chinese = "猫"},     {.english = "dog", .chinese = "狗"},
    {.english = "egg", .chinese = "蛋"},
};

// JPEG is lossy, so a colour may shift a little between writing and reading. A tolerance of 12 per
// channel absorbs that and still separates the two icons, whose red channels are 0x20 and 0xD0.
bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
           std::abs(a.blue() - b.blue()) < 12;
}

class FormRRKTest : public ::testing::Test {
protected:
    // Takes at most five words, the size of kWords. The rows and both icons are written first,
    // then the store is opened and the game list built, because the quiz draws its questions from
    // that list.
    void Load(int words) {
        for (int i = 0; i < words; ++i) rig.AddWord(kWords[i], false, true);
        test::WriteJpeg(rig.Path("AppPics/bookicon.jpg"), kBook, 60, 50);
        test::WriteJpeg(rig.Path("AppPics/gameicon.jpg"), kGame, 60, 50);
        rig.db->OpenWordStore();
        rig.db->BuildGameWords();
        quiz = std::make_unique<FormRRK>(*rig.db, *rig.sound, *rig.folder, rig.services);
    }
    // The question about `index` with its meaning at `place` and the other places filled
    // in order from the lowest free indexes (the rig's random values).
    void Ask(int16_t index, int place) {
        // The place comes from the first draw over four places: place 3 gives 0.76, and 0.76 * 4 =
        // 3.04 lands on 3. The 0.01 keeps the value off the border between two places.
        rig.random.values = {place * 0.25 + 0.01};
        // One value for the middle of each index's share, in rising order: with five words 0.1,
        // 0.3, 0.5, 0.7, 0.9 draw 0 to 4. For Ask(2, 0) the draw of 2 is the asked word and is
        // skipped, so places 1 to 3 get 0, 1 and 3.
        for (int k = 0; k < rig.db->GameWordCount(); ++k)
            rig.random.values.push_back((k + 0.5) / rig.db->GameWordCount());
        // False means the question was set; GetAnsWord likewise returns true when there is no word
        // left to ask.
        EXPECT_FALSE(quiz->SetTestWord(index));
        // Values left unused would otherwise steer the next draw of the test.
        rig.random.values.clear();
    }
    QRadioButton* Opt(int i) {
        return quiz->findChild<QRadioButton*>(QStringLiteral("optAns_%1").arg(i));
    }
    QLabel* Label(const char* name) { return quiz->findChild<QLabel*>(name); }
    QGroupBox* Frame() { return quiz->findChild<QGroupBox*>("Frame1"); }
    // Clicks near the left edge, on the round indicator. A radio button reacts to its indicator
    // and caption, so a click in the middle of a wide button with a short caption could miss.
    void Choose(int i) { QTest::mouseClick(Opt(i), Qt::LeftButton, {}, QPoint(6, Opt(i)->height() / 2)); }
    void Ok() { QTest::mouseClick(quiz->findChild<QPushButton*>("cmdNext"), Qt::LeftButton); }
    // isHidden tells whether a button was hidden explicitly, so this also works before the window
    // itself is shown.
    QStringList Shown() {
        QStringList captions;
        for (int i = 0; i < QuizDraw::kPlaces; ++i)
            if (!Opt(i)->isHidden()) captions << Opt(i)->text();
        return captions;
    }
    // Looks through all kOptions buttons, not just the kPlaces meanings, so "不知道答案" and the hidden
    // option are found too; -1 if none is checked.
    int Checked() {
        for (int i = 0; i < FormRRK::kOptions; ++i)
            if (Opt(i)->isChecked()) return i;
        return -1;
    }
    QColor ResultColor() { return Label("imgResult")->pixmap().toImage().pixelColor(20, 20); }
    QString Voice(const QString& word) { return rig.Path("voice/" + word + ".wav"); }

    StoreRig rig;
    std::unique_ptr<FormRRK> quiz;
};

TEST_F(FormRRKTest, QuestionShowsTheWordAndFourDistinctMeaningsWithTheRightOneAtItsPlace) {
    Load(5);
    quiz->show();
    // The same word is asked at all four places in one window, so captions left from the previous
    // question would show up as a wrong or repeated meaning.
    for (int place = 0; place < QuizDraw::kPlaces; ++place) {
        Ask(2, place);
        EXPECT_EQ(Label("lblTestWord")->text(), "cat");
        EXPECT_EQ(Opt(place)->text(), "猫") << "place " << place;
        const QStringList shown = Shown();
        EXPECT_EQ(shown.size(), 4);
        EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), 4);
        // Button 4 is the fixed "don't know" choice after the four meanings; button 5 stays out of
        // sight.
        EXPECT_EQ(Opt(4)->text(), "不知道答案");
        EXPECT_FALSE(Opt(4)->isHidden());
        EXPECT_TRUE(Opt(5)->isHidden());
    }
    EXPECT_TRUE(Label("imgResult")->isHidden());
}

// One answer to the question about " bird ". A wrong meaning speaks the word, while the right one
// and "don't know" stay silent; "don't know" still gets the wrong-answer picture.
struct ChoiceCase {
    const char* name;
    int option;  // the right meaning stands at place 1
    bool spoken;
    QRgb picture;
};

class FormRRKChoice : public FormRRKTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(FormRRKChoice, ShowsTheAnswerAndLocksTheChoices) {
    const ChoiceCase& c = GetParam();
    Load(5);
    quiz->show();
    // Leaves apple, bird, cat and dog at places 0 to 3, so option 3 in the wrong case is the
    // meaning of dog.
    Ask(1, 1);
    ASSERT_EQ(Label("lblTestWord")->text(), " bird ");

    Choose(c.option);
    EXPECT_EQ(Label("lblAns")->text(), "正确答案是： 鸟");
    EXPECT_FALSE(Label("imgResult")->isHidden());
    EXPECT_TRUE(Near(ResultColor(), c.picture));
    EXPECT_EQ(rig.audio.played, c.spoken ? QStringList{Voice("bird")} : QStringList{});
    // Disabling the frame is what locks the choices: a disabled parent disables its child buttons
    // as well.
    EXPECT_FALSE(Frame()->isEnabled());

    // Every other choice is locked until OK.
    for (int other : {0, 1, 2, 3, 4}) Choose(other);
    EXPECT_EQ(Checked(), c.option);
    EXPECT_EQ(rig.audio.played.size(), c.spoken ? 1 : 0);
    EXPECT_TRUE(Near(ResultColor(), c.picture));
}

INSTANTIATE_TEST_SUITE_P(Cases, FormRRKChoice,
                         ::testing::Values(ChoiceCase{"right", 1, false, kBook},
                                           ChoiceCase{"wrong", 3, true, kGame},
                                           ChoiceCase{"dont_know", 4, false, kGame}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormRRKTest, OkAsksAnotherWordAndKeepsTheLastResult) {
    Load(5);
    quiz->show();
    Ask(1, 1);
    // Place 0 holds the meaning of apple, so this is a wrong answer: it leaves the wrong-answer
    // picture and one spoken word, which is why the audio log is cleared next.
    Choose(0);
    const qint64 resultPicture = Label("imgResult")->pixmap().cacheKey();
    rig.audio.played.clear();

    // 0.9 * 5 = 4.5 picks index 4. With both values used up the rig falls back to 0.0, which keeps
    // drawing index 0, yet four meanings must still appear.
    rig.random.values = {0.9, 0.0};  // the word: egg; its meaning at place 0
    Ok();
    EXPECT_EQ(Label("lblTestWord")->text(), "egg");
    EXPECT_EQ(Opt(0)->text(), "蛋");
    EXPECT_EQ(Shown().size(), 4);
    EXPECT_EQ(Label("lblAns")->text(), "正确答案是： 鸟");
    EXPECT_FALSE(Label("imgResult")->isHidden());
    // An equal cache key means the very same pixmap is still there, not a fresh load of the same
    // picture.
    EXPECT_EQ(Label("imgResult")->pixmap().cacheKey(), resultPicture);
    EXPECT_TRUE(Frame()->isEnabled());
    EXPECT_EQ(Checked(), FormRRK::kHiddenOption);  // no visible choice selected
    EXPECT_TRUE(rig.audio.played.isEmpty());

    Choose(0);
    EXPECT_EQ(Label("lblAns")->text(), "正确答案是： 蛋");
    EXPECT_TRUE(Near(ResultColor(), kBook));
}

TEST_F(FormRRKTest, OkWithEveryWordFamiliarKeepsTheQuestion) {
    Load(5);
    quiz->show();
    Ask(3, 2);
    Choose(4);
    const QStringList before = Shown();
    // Set directly on the game list, so the next pick has no unfamiliar word to find.
    for (WordRecord& w : rig.db->GameWords) w.Familiar = true;

    rig.random.values = {0.0, 0.3, 0.6};
    Ok();
    // Asking once more gives the same report, true for no word, and must leave the question as it
    // is, which the next lines check.
    EXPECT_TRUE(quiz->GetAnsWord());
    EXPECT_EQ(Label("lblTestWord")->text(), "dog");
    EXPECT_EQ(Shown(), before);
    EXPECT_TRUE(Frame()->isEnabled());

    Choose(2);  // still answered against its own meaning
    EXPECT_EQ(Label("lblAns")->text(), "正确答案是： 狗");
    EXPECT_TRUE(Near(ResultColor(), kBook));
}

TEST_F(FormRRKTest, LoudspeakerSpeaksTheShownWordTrimmed) {
    Load(5);
    quiz->show();
    Ask(1, 0);
    QTest::mouseClick(Label("imgSound"), Qt::LeftButton);
    // Exactly one entry: neither asking the question nor showing the window spoke the word by
    // itself.
    EXPECT_EQ(rig.audio.played, QStringList{Voice("bird")});
}

TEST_F(FormRRKTest, PreparedBeforeShowingAsksThatWord) {
    Load(5);
    Ask(4, 3);
    // Showing must not draw a new question. The queue is empty here, so a new draw would use 0.0
    // and put apple in place of egg.
    quiz->show();
    EXPECT_EQ(Label("lblTestWord")->text(), "egg");
    EXPECT_EQ(Opt(3)->text(), "蛋");
    // No word in kWords has this meaning, so finding it would mean a place was left unfilled.
    EXPECT_FALSE(Shown().contains("Option1"));
}

TEST_F(FormRRKTest, ShownUnpreparedStillAsksARealWord) {
    Load(5);
    // 0.5 * 5 = 2.5 picks index 2, cat; the places are then drawn from the 0.0 fallback.
    rig.random.values = {0.5};
    quiz->show();
    EXPECT_EQ(Label("lblTestWord")->text(), "cat");
    EXPECT_EQ(Shown().size(), 4);
    EXPECT_FALSE(Shown().contains("Option1"));
}

class FormRRKShortList : public FormRRKTest, public ::testing::WithParamInterface<int> {};

TEST_P(FormRRKShortList, ShowsEveryMeaningOnceAndHidesTheEmptyPlaces) {
    const int n = GetParam();
    Load(n);
    ClockRandom clock;
    quiz->show();
    // The stuck source proves that filling ends even when the draws keep repeating one index; the
    // clock source tries the same with real random values.
    for (RandomSource* random : {static_cast<RandomSource*>(&rig.random), static_cast<RandomSource*>(&clock)}) {
        rig.services.random = random;
        // Built after the source is swapped, so that this window works with the one under test.
        FormRRK fresh(*rig.db, *rig.sound, *rig.folder, rig.services);
        for (int16_t index = 0; index < n; ++index) {
            fresh.SetTestWord(index);  // the rig's random is stuck at 0.0
            QStringList shown;
            for (int i = 0; i < QuizDraw::kPlaces; ++i) {
                auto* opt = fresh.findChild<QRadioButton*>(QStringLiteral("optAns_%1").arg(i));
                EXPECT_EQ(opt->isHidden(), i >= n) << "place " << i;
                if (!opt->isHidden()) shown << opt->text();
            }
            QStringList all;
            for (int k = 0; k < n; ++k) all << kWords[k].chinese;
            // The places depend on the random source, so both lists are sorted and compared by
            // content alone.
            shown.sort();
            all.sort();
            EXPECT_EQ(shown, all) << "word " << index;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Words, FormRRKShortList, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace ws
