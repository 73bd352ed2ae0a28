// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordppkrig.h"

#include "controls/twips.h"
#include "games/helpwindow.h"
#include "games/ppktile.h"
#include "progress/answerlog.h"
#include "progress/progressrecorder.h"
#include "progress/reportreads.h"
#include "storerig.h"

#include <QTemporaryDir>

#include <QFile>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace ws {
namespace {

using namespace ppktest;

// --- the board's checks, placed in twips and judged on a put-down -----------------------

struct BoardCase {
    const char* name;
    const char* word;
    // One left and one top for each tile, in twips and in the order of the letters; blanks in the
    // word have no entry.
    std::vector<float> lefts, tops;
    // Kept apart because they vary independently: complete is about the spacing of the tiles,
    // correct about the order in which they read.
    bool complete, correct;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const BoardCase& c, std::ostream* os) { *os << c.name; }

class WordPPKBoardTest : public WordPPKTest, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(WordPPKBoardTest, PutDownSolvesExactlyWhenTheRowIsCompleteAndReadsTheWord) {
    const BoardCase& c = GetParam();
    // The second word is there to be moved on to, which makes a solved board visible in
    // GameWord().
    Words({c.word, "ox"});
    Start();
    Lay(panel->GameWord(), c.lefts, c.tops);
    ASSERT_EQ(panel->Board().TileCount(), static_cast<int>(c.lefts.size()));
    // Asked before the presses, since a solved put-down replaces the board.
    EXPECT_EQ(panel->IsComplete(), c.complete);
    EXPECT_EQ(panel->IsCorrectWord(), c.correct);

    // The first press lifts tile 1 and the second drops it where it was, so the row laid out above
    // is the one judged.
    PressTile(1, QPoint(5, 5));  // pick up and put down without moving
    PressTile(1, QPoint(5, 5));
    const bool solved = c.complete && c.correct;
    EXPECT_EQ(Shown("ws::FormTip"), solved ? 1 : 0);
    EXPECT_EQ(rig.db->GameWords[0].Familiar, solved);
    EXPECT_EQ(panel->GameWord(), solved ? "ox" : QString(c.word).trimmed());
}

// Equal tops leave the outcome to the lefts alone.
const std::vector<float> kRow3 = {2000, 2000, 2000};
const std::vector<float> kRow2 = {2000, 2000};
const std::vector<float> kRow5 = {2000, 2000, 2000, 2000, 2000};

// The pairs stand on both sides of a limit. Three letters may span 1755 twips from first to last
// left: 1000 to 2755 passes, 2756 does not. Neighbours need 169 between their lefts, and tops may
// differ by 360. Equal lefts read in tile order, so that word is correct though its row is not
// complete. In TwoPsInterchange the third tile stands before the second and the row still reads
// apple, while swapping the first two tiles of Apple reads pAple.
INSTANTIATE_TEST_SUITE_P(
    Geometry, WordPPKBoardTest,
    ::testing::Values(
        BoardCase{"SpanOf1755", "cat", {1000, 1878, 2755}, kRow3, true, true},
        BoardCase{"SpanOf1756", "cat", {1000, 1878, 2756}, kRow3, false, true},
        BoardCase{"Apart169", "at", {1000, 1169}, kRow2, true, true},
        BoardCase{"Apart168", "at", {1000, 1168}, kRow2, false, true},
        BoardCase{"TopsDiffer360", "at", {1000, 1700}, {2000, 2360}, true, true},
        BoardCase{"TopsDiffer361", "at", {1000, 1700}, {2000, 2361}, false, true},
        BoardCase{"EqualLeftsReadByIndex", "abc", {1000, 1500, 1500}, kRow3, false, true},
        BoardCase{"ReversedRow", "cat", {2755, 1878, 1000}, kRow3, true, false},
        BoardCase{"TwoPsInterchange", "apple", {1000, 2400, 1700, 3100, 3800}, kRow5, true, true},
        BoardCase{"CapitalAMustLead", "Apple", {1700, 1000, 2400, 3100, 3800}, kRow5, true, false},
        BoardCase{"OneLetterAnywhere", "a", {7000}, {4000}, true, true},
        BoardCase{"BlanksAroundTrimmed", " cat ", {1000, 1700, 2400}, kRow3, true, true},
        BoardCase{"InnerBlankHasNoTile", "ice cream",
                  {1000, 1700, 2400, 3100, 3800, 4500, 5200, 5900},
                  {2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000}, true, true},
        BoardCase{"NonBreakingBlankHasNoTile", "ice\u00A0cream",
                  {1000, 1700, 2400, 3100, 3800, 4500, 5200, 5900},
                  {2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000}, true, true},
        BoardCase{"IdeographicBlankHasNoTile", "ice\u3000cream",
                  {1000, 1700, 2400, 3100, 3800, 4500, 5200, 5900},
                  {2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000}, true, true},
        BoardCase{"HyphenIsATileInItsPlace", "T-shirt", {1000, 1700, 2400, 3100, 3800, 4500, 5200},
                  {2000, 2000, 2000, 2000, 2000, 2000, 2000}, true, true},
        BoardCase{"HyphenOutOfPlace", "T-shirt", {1700, 1000, 2400, 3100, 3800, 4500, 5200},
                  {2000, 2000, 2000, 2000, 2000, 2000, 2000}, true, false}),
    [](const ::testing::TestParamInfo<BoardCase>& info) { return std::string(info.param.name); });

// A teacher may give Composition 0 to a phrase: its hyphen is a tile, its blank none, and the
// row is solved by hand like any word (screenshots: build/screenshots/game_*.png).
TEST_F(WordPPKTest, PhrasesAGameMayBeGivenAreSolvable) {
    Words({"T-shirt", "ice cream"});
    Start();
    // save() does not create folders, so the one for the pictures has to exist before the first
    // grab.
    QDir().mkpath(WS_BINARY_DIR "/screenshots");
    for (const QString& letters : {QStringLiteral("T-shirt"), QStringLiteral("icecream")}) {
        SCOPED_TRACE(letters.toStdString());
        ASSERT_EQ(Letters(), letters);
        std::vector<float> lefts, tops;
        for (int i = 0; i < letters.size(); ++i) {
            // The remainders scatter the tiles: the first four lefts are 1000, 3900, 6800 and
            // 2100, the tops 1300, 3000, 1700 and 3400. The row is therefore not solved before
            // Solve() moves it.
            lefts.push_back(float(1000 + (i * 2900) % 7600));
            tops.push_back(float(1300 + (i * 1700) % 3000));
        }
        Lay(panel->GameWord(), lefts, tops);
        panel->grab().save(QStringLiteral(WS_BINARY_DIR "/screenshots/game_%1.png").arg(letters));
        // Shown() counts over the whole test, so each pass compares with the count before its own
        // solve.
        const int shown = Shown("ws::FormTip");
        Solve();
        EXPECT_EQ(Shown("ws::FormTip"), shown + 1);
    }
}

// --- carrying ---------------------------------------------------------------------------

TEST_F(WordPPKTest, CarriedTileFollowsThePointerAndStaysInsideThePanel) {
    Words({"cat"});
    Start();
    Lay("cat", {1500, 3000, 4500}, {1500, 1500, 3000});

    // Picked up 10, 20 px inside: over the tile itself it moves by whole steps.
    PointTo(Centre(1));
    PressTile(1, QPoint(10, 20));
    // The press point in the panel's pixels, from which the glide is measured.
    const QPoint grab = Tile(1)->geometry().topLeft() + QPoint(10, 20);
    PointTo(grab);
    Glide(grab, grab + QPoint(20, 8));
    // A pixel is 15 twips, so 20 px to the right are 300 and 8 px down are 120.
    EXPECT_EQ(Place(1).left, 1500 + 300);
    EXPECT_EQ(Place(1).top, 1500 + 120);

    // Off the tile, over free area: the press point jumps under the pointer.
    PointTo(QPoint(400, 300));
    // The pointer less the press point 10 px inside the tile: 6000 - 150 = 5850. The top follows
    // in the same way from 20 px, 4500 - 300 = 4200.
    EXPECT_EQ(Place(1).left, 400 * 15 - 150);
    EXPECT_EQ(Place(1).top, 300 * 15 - 300);

    // Over another tile: ignored. Pressing that tile puts the carried one down only.
    PointTo(Centre(3));
    EXPECT_EQ(Place(1).left, 5850);
    // The press lands on tile 3 while tile 1 is carried; it ends the carrying and must not lift
    // tile 3 as well.
    PressAt(Centre(3));
    EXPECT_FALSE(panel->Board().Carrying);
    EXPECT_EQ(panel->Board().CarriedTile, -1);
    // A move after the drop shows that neither tile hangs on the pointer any more.
    PointTo(Centre(3) + QPoint(3, 3));
    EXPECT_EQ(Place(3).left, 4500);
    EXPECT_EQ(Place(1).left, 5850);

    // Pushed against the edges it stops at 0 and at the panel's size less its own.
    PointTo(Centre(2));
    PressTile(2, QPoint(40, 60));
    const QPoint grab2 = Tile(2)->geometry().topLeft() + QPoint(40, 60);
    PointTo(grab2);
    Glide(grab2, QPoint(20, 30));
    // The press point is 40, 60 px inside, so the pointer at 20, 30 asks for -20, -30 px, and both
    // are held at 0.
    EXPECT_EQ(Place(2).left, 0);
    EXPECT_EQ(Place(2).top, 0);
    Glide(QPoint(20, 30), QPoint(panel->width() - 2, panel->height() - 5));
    // The pointer asks for a left of the width less 42 px, but the tile is 675 twips or 45 px
    // wide, so it stops 3 px sooner. Downwards it asks for the height less 65 px and stops at 72,
    // its own height.
    EXPECT_EQ(Place(2).left, panel->width() * 15 - 675);
    EXPECT_EQ(Place(2).top, panel->height() * 15 - 1080);
}

TEST_F(WordPPKTest, FastDoublePressOnATileCountsOnce) {
    Words({"cat"});
    Start();
    Lay("cat", {1500, 3000, 4500}, {1500, 1500, 1500});
    PointTo(Centre(2));
    // If the second press of the pair counted by itself, it would put the tile down again at once.
    DoublePress(Tile(2), Tile(2)->rect().center());
    EXPECT_TRUE(panel->Board().Carrying);
    EXPECT_EQ(panel->Board().CarriedTile, 2);
    // A double click that reached the panel would have stepped the background away from 1.
    EXPECT_EQ(panel->BackgroundNumber(), 1);  // not passed on to the panel either
    Glide(Centre(2), Centre(2) + QPoint(12, 0));
    EXPECT_EQ(Place(2).left, 3000 + 180);
}

// --- the clock, the hint, the side controls ----------------------------------------------

TEST_F(WordPPKTest, ClockRunsOutAfterEightSecondsPerLetterAndPlayGoesOn) {
    Words({"apple", "cat"});
    Start();
    ASSERT_EQ(panel->GameWord(), "apple");
    // Five letters at eight seconds are 40 s, shown in tenths as 400.
    EXPECT_EQ(Time(), "400");
    rig.timeline.Advance(400 * 100);
    EXPECT_EQ(Time(), "0");
    EXPECT_EQ(Spoken("apple"), 0);
    // Reaching 0 is not yet the end: the word is spoken on the tick after it, 100 ms later.
    rig.timeline.Advance(100);
    EXPECT_EQ(Spoken("apple"), 1);
    // Another minute brings no second speaking and no negative number, so the clock has stopped
    // for good.
    rig.timeline.Advance(60000);
    EXPECT_EQ(Spoken("apple"), 1);
    EXPECT_EQ(Time(), "0");

    // Running out of time costs nothing: the word can still be solved and is marked familiar.
    Solve();
    EXPECT_TRUE(rig.db->GameWords[0].Familiar);
    EXPECT_EQ(rig.db->FamiliarCount, 1);
    EXPECT_EQ(panel->GameWord(), "cat");
    EXPECT_EQ(Time(), "240");
}

TEST_F(WordPPKTest, ClockStopsWhenThePanelIsHidden) {
    Words({"apple"});
    Start();
    rig.timeline.Advance(1000);
    panel->hide();
    // A clock still running would use up its last 39 s in this minute and speak the word.
    rig.timeline.Advance(60000);
    EXPECT_EQ(Time(), "390");
    EXPECT_EQ(Spoken("apple"), 0);
}

TEST_F(WordPPKTest, HintedWordIsNotMarkedAndMayComeAgainAtOnce) {
    Words({"apple", "cat"});
    Start();
    QStringList english, clockInTip;
    // Runs while the tip is up, which is the only time its label and the halted clock can be read.
    rig.modal.handlers["ws::FormTip"] = [&](QDialog* tip) {
        english << tip->findChild<QLabel*>("lblEnglish")->text();
        // Were the clock running, these five seconds would take it from 390 to 340.
        rig.timeline.Advance(5000);
        clockInTip << Time();
    };
    rig.timeline.Advance(1000);
    QTest::mouseClick(Label("cmdTip"), Qt::LeftButton);
    // The hint must not give the spelling away, so its English label stays empty; the tip after
    // solving fills it.
    EXPECT_EQ(english, QStringList{""});
    EXPECT_EQ(clockInTip, QStringList{"390"});  // stopped while the tip is up
    EXPECT_EQ(Spoken("apple"), 2);              // by the hint, and by the tip as it loads
    EXPECT_EQ(panel->TipCount(), 1);
    rig.timeline.Advance(100);
    // Closing the tip lets the clock go on from where it stood.
    EXPECT_EQ(Time(), "389");

    Solve();
    EXPECT_EQ(english, (QStringList{"", "apple"}));
    EXPECT_FALSE(rig.db->GameWords[0].Familiar);
    EXPECT_EQ(rig.db->FamiliarCount, 0);
    // Still unmarked, apple is open to be drawn again. The count of hints and the clock start
    // afresh, so solving it without a hint can mark it this time.
    EXPECT_EQ(panel->GameWord(), "apple");
    EXPECT_EQ(panel->TipCount(), 0);
    EXPECT_EQ(Time(), "400");
    EXPECT_TRUE(Label("cmdTip")->isEnabled());
}

TEST_F(WordPPKTest, HelpKeepsTheClockRunningAndTheLoudspeakerSpeaksTheWord) {
    Words({"apple"});
    Start();
    // Time passes while the help is open, and unlike the tip it leaves the clock running: ten
    // ticks from 400 to 390.
    help.onShow = [&] { rig.timeline.Advance(1000); };
    QTest::mouseClick(Label("imgHelp"), Qt::LeftButton);
    EXPECT_EQ(help.shown, 1);
    EXPECT_EQ(Time(), "390");
    QTest::mouseClick(Label("imgAudio"), Qt::LeftButton);
    EXPECT_EQ(Spoken("apple"), 1);
}

// --- words in a round ---------------------------------------------------------------------

TEST_F(WordPPKTest, AllFamiliarYesClearsTheMarksAndPlayGoesOn) {
    Words({"at", "be"});
    QStringList quizWords;
    // Set before Start(), which already shows a first quiz.
    rig.modal.handlers["ws::FormRRK"] = [&](QDialog* quiz) {
        quizWords << quiz->findChild<QLabel*>("lblTestWord")->text();
    };
    Start();
    Solve();
    ASSERT_EQ(panel->GameWord(), "be");
    EXPECT_TRUE(rig.prompter.asked.empty());
    // The answer has to be ready beforehand, as the question comes up inside Solve().
    rig.prompter.answers = {PromptAnswer::Yes};
    Solve();

    ASSERT_EQ(rig.prompter.asked.size(), 1u);
    EXPECT_EQ(rig.prompter.asked[0].title, "单词排排看");
    EXPECT_EQ(rig.prompter.asked[0].text, "恭喜你熟悉了全部单词，重来一遍?");
    EXPECT_EQ(rig.prompter.asked[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(rig.db->FamiliarCount, 0);
    // The marks on the words and their count are kept separately, so both must be cleared.
    EXPECT_FALSE(rig.db->GameWords[0].Familiar || rig.db->GameWords[1].Familiar);
    EXPECT_EQ(panel->GameWord(), "at");
    EXPECT_EQ(Letters(), "at");
    // Two letters at 80 tenths each, a full clock for the replay.
    EXPECT_EQ(Time(), "160");
    EXPECT_TRUE(Label("cmdTip")->isEnabled());
    // Each quiz asks about the word played before it; the first about the first word.
    EXPECT_EQ(quizWords, (QStringList{"at", "at", "be"}));
}

// A word without a meaning has no right choice: its quiz is left out, the game goes on, and no
// quiz offers a blank meaning.
TEST_F(WordPPKTest, AWordWithoutAMeaningIsPlayedWithoutItsQuiz) {
    Words({"at"});
    // Added on the rig directly because this word needs a null meaning.
    rig.AddWord({.english = QStringLiteral("be"), .chinese = QString()}, false, true);
    QStringList quizWords;
    int blanks = 0;
    rig.modal.handlers["ws::FormRRK"] = [&](QDialog* quiz) {
        quizWords << quiz->findChild<QLabel*>("lblTestWord")->text();
        // Only options that would show with the quiz count; isVisibleTo() leaves out those hidden
        // on purpose.
        for (QAbstractButton* option : quiz->findChildren<QAbstractButton*>())
            blanks += option->isVisibleTo(quiz) && option->objectName().startsWith("optAns") && option->text().trimmed().isEmpty();
    };
    Start();
    Solve();
    ASSERT_EQ(panel->GameWord(), "be");
    rig.prompter.answers = {PromptAnswer::Yes};
    Solve();
    EXPECT_EQ(panel->GameWord(), "at");
    // One quiz at the start and one after the first solve, both about at. None follows be, though
    // the round begins again.
    EXPECT_EQ(quizWords, (QStringList{"at", "at"}));
    EXPECT_EQ(blanks, 0);
}

TEST_F(WordPPKTest, AllFamiliarNoLeavesTheSolvedBoard) {
    Words({"at", "be"});
    Start();
    Solve();
    // The last word's solve brings the question, and No ends the round without clearing anything.
    rig.prompter.answers = {PromptAnswer::No};
    Solve();
    ASSERT_EQ(rig.prompter.asked.size(), 1u);

    EXPECT_EQ(panel->GameWord(), "be");
    EXPECT_EQ(Letters(), "be");
    EXPECT_TRUE(panel->IsComplete() && panel->IsCorrectWord());
    EXPECT_FALSE(Label("cmdTip")->isEnabled());
    // It looks disabled too: grey, not the magenta of a live hint.
    const QPalette tip = Label("cmdTip")->palette();
    // The two colour groups are read from one palette: the live colour is still there, and the
    // disabled group must differ from it.
    EXPECT_EQ(tip.color(QPalette::Active, QPalette::WindowText), QColor(255, 0, 255));
    EXPECT_NE(tip.color(QPalette::Disabled, QPalette::WindowText), QColor(255, 0, 255));
    const QString time = Time();
    rig.timeline.Advance(60000);
    // The time stays as it was when the word was solved, so the clock does not start again after
    // No.
    EXPECT_EQ(Time(), time);
    EXPECT_EQ(Spoken("be"), 1);  // only by the success tip

    // The round is over: the tiles no longer respond.
    const int tips = Shown("ws::FormTip");
    // On a live board these two presses would lift and drop a tile, and the solved row would bring
    // up the tip once more.
    PressAt(Centre(1));
    PressAt(Centre(1));
    EXPECT_FALSE(panel->Board().Carrying);
    EXPECT_EQ(Shown("ws::FormTip"), tips);
    EXPECT_EQ(rig.db->FamiliarCount, 2);
}

TEST_F(WordPPKTest, GameButtonMidWordStartsAfreshAfterTheQuiz) {
    Words({"at", "cow", "be"});
    Start();
    Solve();
    ASSERT_EQ(panel->GameWord(), "cow");
    PointTo(Centre(2));
    PressAt(Centre(2));
    ASSERT_TRUE(panel->Board().Carrying);

    QString lettersInQuiz;
    // This value and the next start out wrong, so the checks fail if the quiz never opens.
    int marksInQuiz = -1;
    bool carryingInQuiz = true;
    rig.modal.handlers["ws::FormRRK"] = [&](QDialog*) {
        // Read during the quiz: the old letters are still on the board, while the marks and the
        // carrying are already cleared.
        lettersInQuiz = Letters();
        // The sum of the count and the marked words is 0 only if both were reset.
        marksInQuiz = rig.db->FamiliarCount +
                      static_cast<int>(std::count_if(rig.db->GameWords.begin(),
                                                     rig.db->GameWords.end(),
                                                     [](const WordRecord& w) { return w.Familiar; }));
        carryingInQuiz = panel->Board().Carrying;
    };
    const int quizzes = Shown("ws::FormRRK");
    panel->InitGamePPK();

    EXPECT_EQ(Shown("ws::FormRRK"), quizzes + 1);
    EXPECT_EQ(lettersInQuiz, "cow");
    EXPECT_EQ(marksInQuiz, 0);
    EXPECT_FALSE(carryingInQuiz);
    EXPECT_EQ(panel->GameWord(), "at");
    EXPECT_EQ(Letters(), "at");
    EXPECT_EQ(panel->Board().CarriedTile, -1);
    const PpkBoard::Tile before = Place(2);
    // A tile still tied to the pointer would follow this move over the panel.
    PointTo(QPoint(300, 300));
    EXPECT_EQ(Place(2).left, before.left);
}

TEST_F(WordPPKTest, UnitWithoutGameWordsShowsAnEmptyBoard) {
    Words({"cat"});
    Start();
    ASSERT_TRUE(Tile(1));
    // Only words with Composition 0 go to the game, so this leaves the unit with none when the
    // game is started again.
    for (WordRecord& w : rig.db->UnitWords) w.Composition = 1;
    const int quizzes = Shown("ws::FormRRK");
    panel->InitGamePPK();

    EXPECT_EQ(Shown("ws::FormRRK"), quizzes);
    // The tile's widget has to go too, not just its entry on the board.
    EXPECT_EQ(Tile(1), nullptr);
    EXPECT_EQ(panel->Board().TileCount(), 0);
    EXPECT_TRUE(Label("lblNoWord")->isVisible());
    EXPECT_FALSE(Label("cmdTip")->isEnabled());
    // Three letters give 24 s, so a clock left over from cat would run out within these 100 s and
    // speak it.
    rig.timeline.Advance(100000);
    EXPECT_EQ(Spoken("cat"), 0);
}

// --- backgrounds ------------------------------------------------------------------------

TEST_F(WordPPKTest, DoubleClickStepsTheBackgroundBackwards) {
    const QRgb colours[] = {0xFFD02020, 0xFF20A020, 0xFF2040D0};
    for (int n = 1; n <= 3; ++n)
        test::WriteJpeg(rig.Path(QStringLiteral("AppPics/Background%1.jpg").arg(n)),
                        colours[n - 1], 700, 450);
    Words({"cat"});
    Start();
    // Has to stay clear of the tiles and controls, since a press on one of them does not reach the
    // panel.
    const QPoint free(600, 300);
    auto shown = [&] { return panel->grab().toImage().pixelColor(free); };
    EXPECT_TRUE(Near(shown(), QColor(colours[0])));

    struct Step {
        int number;
        QColor colour;
    };
    // From 1 the number wraps round to 4, for which no file was written, and then counts down to 1
    // again.
    const Step steps[] = {{4, QColor(192, 192, 255)},  // missing: the back colour
                          {3, QColor(colours[2])},
                          {2, QColor(colours[1])},
                          {1, QColor(colours[0])}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.number);
        DoublePress(panel.get(), free);
        EXPECT_EQ(panel->BackgroundNumber(), s.number);
        EXPECT_TRUE(Near(shown(), s.colour));
    }

    // A click reads the picture afresh.
    test::WriteJpeg(rig.Path("AppPics/Background1.jpg"), 0xFF202020, 700, 450);
    // A single click keeps the number but loads the file again, so the picture just overwritten
    // appears.
    QTest::mouseClick(panel.get(), Qt::LeftButton, {}, free);
    EXPECT_EQ(panel->BackgroundNumber(), 1);
    EXPECT_TRUE(Near(shown(), QColor(0xFF202020)));
}

}  // namespace
}  // namespace ws

namespace ws::test {
namespace {

TEST_F(WordPPKTest, SolvedWordsAreRecordedWithTheHintTheTimeLeftAndTheMark) {
    Words({"apple", "cat"});
    QTemporaryDir tmp;
    recorder = std::make_unique<ProgressRecorder>(
        std::make_unique<ProgressStore>(tmp.path() + "/p.sqlite"));
    Start();
    panel->InitGamePPK();
    rig.timeline.Advance(1000);  // 10 s of 40 used
    Solve();                     // apple, alone
    // The hint comes before the solve, which turns the outcome into SolvedWithHint and keeps the
    // word unmarked.
    QTest::mouseClick(Label("cmdTip"), Qt::LeftButton);
    Solve();                     // cat, after "我认输啦"
    const auto rows = recorder->store()->log().Answers();
    // Just the two solves are stored; asking for the hint adds no row of its own.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].activity, Activity::Game);
    EXPECT_EQ(rows[0].answer.english, "apple");
    EXPECT_EQ(rows[0].answer.outcome, Outcome::Solved);
    // The clock stood at 390 tenths when apple was solved, which is stored as 39 seconds.
    EXPECT_EQ(rows[0].answer.secondsLeft, 39);
    EXPECT_TRUE(rows[0].answer.familiar);
    EXPECT_EQ(rows[1].answer.english, "cat");
    EXPECT_EQ(rows[1].answer.outcome, Outcome::SolvedWithHint);
    EXPECT_FALSE(rows[1].answer.familiar);
    // The report counts the word solved with a hint as well as the one solved alone.
    EXPECT_EQ(recorder->store()->report().Units().front().gameWords, 2);
}

}  // namespace
}  // namespace ws::test
