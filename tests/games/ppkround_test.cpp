// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/ppkround.h"

#include "storerig.h"

#include <gtest/gtest.h>

namespace ws::test {
namespace {

using After = PpkRound::AfterSolve;

// Plays rounds of the word game without a window, over a store of two words, apple at index 0 and
// cat at index 1. The words go into the store before Start begins the round; a test then takes
// NextWord, perhaps HintTaken, and ends the word with Solved. Solved marks a word familiar if no
// hint was taken and, once all are familiar, asks the rig's prompter whether to go on. The rig is
// declared before the round because the round is built on its database, random source and
// prompter.
class PpkRoundTest : public ::testing::Test {
protected:
    PpkRoundTest() {
        rig.AddWord({1, 1, 1, 0, "apple", "苹果"});
        rig.AddWord({1, 1, 1, 0, "cat", "猫"});
        rig.db->OpenWordStore();
        round.Start();
    }
    StoreRig rig;
    PpkRound round{*rig.db, rig.random, rig.prompter};
};

TEST_F(PpkRoundTest, SolvedWithoutAHintMarksTheWordAndItIsNotDrawnAgain) {
    rig.random.values = {0.0};
    ASSERT_TRUE(round.NextWord());
    EXPECT_EQ(round.Word(), "apple");
    EXPECT_EQ(round.Chinese(), QStringLiteral("苹果"));
    EXPECT_EQ(round.Solved(), After::NextWord);
    EXPECT_TRUE(rig.db->GameWords[0].Familiar);
    EXPECT_EQ(rig.db->FamiliarCount, 1);
    // Two words allow two draws; both hit the familiar apple, so the scan for the lowest
    // unfamiliar index finds cat.
    rig.random.values = {0.0, 0.0};  // apple again, twice: the draw falls back to cat
    ASSERT_TRUE(round.NextWord());
    EXPECT_EQ(round.Word(), "cat");
    EXPECT_TRUE(rig.prompter.asked.empty());
}

TEST_F(PpkRoundTest, AHintKeepsTheWordUnfamiliarAndANewWordStartsWithoutHints) {
    round.NextWord();
    round.HintTaken();
    EXPECT_EQ(round.TipCount(), 1);
    // Play moves on after a hinted word as well, but the word is not counted and can come up
    // again.
    EXPECT_EQ(round.Solved(), After::NextWord);
    EXPECT_EQ(rig.db->FamiliarCount, 0);
    round.NextWord();
    EXPECT_EQ(round.TipCount(), 0);
}

TEST_F(PpkRoundTest, AllFamiliarAsksAndYesStartsAgainWhileNoEndsPlay) {
    struct Case {
        PromptAnswer answer;
        After after;
        int familiar;
    };
    // After Yes the familiar marks are cleared for the next pass; after No both words keep theirs
    // and the round is over.
    for (const Case& c : {Case{PromptAnswer::Yes, After::NextWord, 0},
                          Case{PromptAnswer::No, After::Over, 2}}) {
        // Clears the marks and the over state, so the second case does not depend on how the first
        // one ended.
        round.Start();
        rig.prompter.asked.clear();
        rig.prompter.answers = {c.answer};
        rig.random.values = {0.0};
        round.NextWord();
        round.Solved();
        // 0.6 * 2 = 1.2 picks index 1, cat, at the first draw.
        rig.random.values = {0.6};
        round.NextWord();
        EXPECT_EQ(round.Solved(), c.after);
        // One question in all: solving apple, with cat still unfamiliar, did not ask.
        ASSERT_EQ(rig.prompter.asked.size(), 1u);
        EXPECT_EQ(rig.prompter.asked[0].text, QStringLiteral("恭喜你熟悉了全部单词，重来一遍?"));
        EXPECT_EQ(rig.prompter.asked[0].title, QStringLiteral("单词排排看"));
        EXPECT_EQ(rig.prompter.asked[0].buttons, PromptButtons::YesNo);
        EXPECT_EQ(round.Over(), c.after == After::Over);
        int familiar = 0;
        for (const WordRecord& w : rig.db->GameWords) familiar += w.Familiar ? 1 : 0;
        EXPECT_EQ(familiar, c.familiar);
    }
    round.Start();  // a new round plays again
    EXPECT_FALSE(round.Over());
    EXPECT_EQ(rig.db->FamiliarCount, 0);
}

TEST_F(PpkRoundTest, TheClockCountsEightSecondsPerLetterDownToZero) {
    round.StartClock(2);
    // Two letters at 80 ticks each; eight seconds per letter makes that ten ticks a second.
    EXPECT_EQ(round.TicksLeft(), 160);
    // The call that takes the clock from 1 to 0 still returns true. The next call finds it at
    // zero, returns false and leaves it there.
    for (int i = 0; i < 160; ++i) ASSERT_TRUE(round.CountDown());
    EXPECT_EQ(round.TicksLeft(), 0);
    EXPECT_FALSE(round.CountDown());  // run out: the word is spoken once
    EXPECT_EQ(round.TicksLeft(), 0);
}

TEST_F(PpkRoundTest, NoWordsLeftMeansNothingIsPlayed) {
    for (WordRecord& w : rig.db->GameWords) w.Familiar = true;
    EXPECT_FALSE(round.NextWord());
    // -1 stands for no word, since 0 is a valid index.
    EXPECT_EQ(round.PickWord(), -1);
    round.Clear();
    EXPECT_TRUE(round.Word().isEmpty());
    EXPECT_EQ(round.TicksLeft(), 0);
}

}  // namespace
}  // namespace ws::test
