// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/readernavigation.h"

#include "storerig.h"
#include "study/autoplay.h"
#include "study/readerkeys.h"

#include <gtest/gtest.h>

namespace ws::test {
namespace {

using Step = ReaderNavigation::Step;

class ReaderNavigationTest : public ::testing::Test {
protected:
    // Three words in section 1, none in 2, one in 3.
    ReaderNavigationTest() {
        // The third number is the section, counted from 1 here, while EnterSection and
        // SectionIndex count from 0: section 3 is index 2.
        for (int n = 1; n <= 3; ++n) rig.AddWord({1, 1, 1, 0, QStringLiteral("a%1").arg(n), "词"});
        rig.AddWord({1, 1, 3, 0, "c1", "词"});
        rig.db->OpenWordStore();
    }
    // A reference, so a test can also put the reader on a word directly instead of stepping there.
    int16_t& Index() { return rig.db->CurrentWordIndex; }

    // Members are built in the order they stand. Autoplay takes the rig's timeline, and nav takes
    // the rig's parts and autoplay, so the rig must come first and nav last. They are destroyed in
    // reverse, which keeps those references valid to the end.
    StoreRig rig;
    int ticks = 0;
    Autoplay autoplay{rig.timeline, [this] { ++ticks; }};
    ReaderNavigation nav{*rig.db, rig.random, rig.prompter, autoplay};
};

TEST_F(ReaderNavigationTest, ForwardInOrderThenTheOfferOfTheNextSection) {
    EXPECT_EQ(nav.Next(false), Step::Word);
    EXPECT_EQ(nav.Next(false), Step::Word);
    EXPECT_EQ(Index(), 2);
    // Only the first offer has a queued answer. Cancel leaves word and section as they were, so
    // the next call makes the same offer again, and this time it is accepted.
    rig.prompter.answers = {PromptAnswer::Cancel};
    EXPECT_EQ(nav.Next(false), Step::Stay);
    EXPECT_EQ(Index(), 2);
    EXPECT_EQ(nav.SectionIndex(), 0);
    EXPECT_EQ(nav.Next(false), Step::Section);
    EXPECT_EQ(nav.SectionIndex(), 1);
    ASSERT_EQ(rig.prompter.asked.size(), 2u);
    // The text counts sections from 1: from index 0 it names section 1 as finished and section 2
    // as next.
    EXPECT_EQ(rig.prompter.asked[1].text,
              QStringLiteral("您已经浏览完本单元第1节内容，继续浏览第2节吗？"));
    EXPECT_EQ(rig.prompter.asked[1].title, QStringLiteral("单词听读"));
    EXPECT_EQ(rig.prompter.asked[1].buttons, PromptButtons::OkCancel);
    EXPECT_EQ(rig.prompter.asked[1].icon, PromptIcon::Information);
}

TEST_F(ReaderNavigationTest, TheThirdSectionOffersTheFirst) {
    nav.EnterSection(2);
    EXPECT_EQ(rig.db->SectionWordCount(), 1);
    // Section 3 has one word, so its first word is also its last and the offer comes at once.
    EXPECT_EQ(nav.Next(false), Step::Section);
    EXPECT_EQ(nav.SectionIndex(), 0);
    EXPECT_EQ(rig.prompter.asked.back().text,
              QStringLiteral("您已经浏览完本单元第3节内容，继续浏览第1节吗？"));
}

TEST_F(ReaderNavigationTest, AnEmptySectionGoesNowhereAndAsksNothing) {
    nav.EnterSection(1);
    EXPECT_FALSE(nav.HasWords());
    EXPECT_FALSE(nav.HasWord());
    // With no words there is no last word to have finished, so the offer of the next section must
    // not appear.
    EXPECT_EQ(nav.Next(false), Step::Stay);
    EXPECT_FALSE(nav.Previous(false));
    EXPECT_TRUE(rig.prompter.asked.empty());
}

TEST_F(ReaderNavigationTest, BackwardWrapsAndRandomOrderDrawsAfterAReseed) {
    // Going back from index 0 leads to the last word, 2, of the same section. Unlike going
    // forward, it never asks.
    EXPECT_TRUE(nav.Previous(false));
    EXPECT_EQ(Index(), 2);
    EXPECT_TRUE(nav.Previous(false));
    EXPECT_EQ(Index(), 1);
    // One value for each random step: 0.99 gives index 2 and 0.0 gives index 0. Both steps reseed
    // first, hence the two reseeds below.
    rig.random.values = {0.99, 0.0};
    EXPECT_EQ(nav.Next(true), Step::Word);
    EXPECT_EQ(Index(), 2);  // floor(0.99 * 3): random order never offers the next section
    EXPECT_TRUE(nav.Previous(true));
    EXPECT_EQ(Index(), 0);
    EXPECT_EQ(rig.random.reseeds, 2);
    EXPECT_TRUE(rig.prompter.asked.empty());
}

TEST_F(ReaderNavigationTest, AutoplayTicksAreDroppedWhileTheOfferIsOpen) {
    autoplay.setEnabled(true);
    // The last of three words, so the next step opens the offer.
    Index() = 2;
    // This runs while the question is open and lets ten autoplay intervals go by.
    rig.prompter.onAsk = [this] { rig.timeline.Advance(10 * Autoplay::kIntervalMs); };
    nav.Next(false);
    EXPECT_EQ(ticks, 0);
    // The intervals that passed during the question are not made up for: one more interval gives
    // one tick, not eleven.
    rig.timeline.Advance(Autoplay::kIntervalMs);
    EXPECT_EQ(ticks, 1);
}

// BeginLoad hands out a new token each time, and only the newest one is the latest. A load that
// was overtaken while it ran events can tell by its token and need not finish.
TEST_F(ReaderNavigationTest, ANestedLoadMakesTheOuterOneStale) {
    const uint64_t outer = nav.BeginLoad();
    EXPECT_TRUE(nav.IsLatest(outer));
    const uint64_t inner = nav.BeginLoad();
    EXPECT_FALSE(nav.IsLatest(outer));
    EXPECT_TRUE(nav.IsLatest(inner));
}

TEST_F(ReaderNavigationTest, SpeechHeldUntilTheFirstPaintIsSaidOnce) {
    EXPECT_FALSE(nav.SeenOnScreen());
    nav.HoldSpeech("a1");
    nav.HoldSpeech("a2");  // a later load replaces the held word
    EXPECT_TRUE(nav.MarkSeenOnScreen());
    EXPECT_FALSE(nav.MarkSeenOnScreen());  // only the first paint
    EXPECT_EQ(nav.TakeHeldSpeech(), std::optional<QString>("a2"));
    // Taking the word also clears it, so a second paint or call cannot say it twice.
    EXPECT_EQ(nav.TakeHeldSpeech(), std::nullopt);

    nav.HoldSpeech("a3");
    nav.DropHeldSpeech();  // the reader was hidden meanwhile
    EXPECT_EQ(nav.TakeHeldSpeech(), std::nullopt);
}

TEST(ReaderKeys, QtKeysAsTheKeyboardHandlersKnowThem) {
    struct Case {
        int key;
        const char* text;
        Qt::KeyboardModifiers modifiers;
        // The shift column takes 1 for Shift, 2 for Control and 4 for Alt. The ascii column
        // follows the typed text, so "\r" gives 13, and the arrows, which type nothing, give 0.
        int code, ascii, shift;
        bool back, on;
    };
    const Case cases[] = {
        {Qt::Key_Left, "", {}, 37, 0, 0, true, false},
        {Qt::Key_Up, "", Qt::ShiftModifier, 38, 0, 1, true, false},
        {Qt::Key_Right, "", Qt::ControlModifier, 39, 0, 2, false, true},
        {Qt::Key_Down, "", Qt::AltModifier, 40, 0, 4, false, true},
        {Qt::Key_Return, "\r", {}, 13, 13, 0, false, true},
        {Qt::Key_Enter, "\r", {}, 13, 13, 0, false, true},
        {Qt::Key_Space, " ", {}, 32, 32, 0, false, true},
        {Qt::Key_A, "a", {}, Qt::Key_A, 'a', 0, false, false},
        {Qt::Key_Percent, "%", {}, 0, '%', 0, false, false},  // Qt's '%' is 37, Left's code
        {Qt::Key_ParenLeft, "(", {}, 0, '(', 0, false, false},  // and '(' is Down's
        {Qt::Key_Escape, "\x1b", {}, 0, 27, 0, false, false},
    };
    for (const Case& c : cases) {
        const ReaderKey k = TranslateKey(c.key, QString::fromLatin1(c.text), c.modifiers);
        EXPECT_EQ(k.code, c.code) << c.text << " " << c.key;
        EXPECT_EQ(k.ascii, c.ascii) << c.key;
        EXPECT_EQ(k.shift, c.shift) << c.key;
        // MovesBack and MovesOn must hold for the listed keys only. Percent and the bracket are
        // the telling rows: with Qt's own key number as their code they would act as arrows.
        EXPECT_EQ(k.MovesBack(), c.back) << c.key;
        EXPECT_EQ(k.MovesOn(), c.on) << c.key;
    }
}

}  // namespace
}  // namespace ws::test
