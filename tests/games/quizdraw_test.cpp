// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/quizdraw.h"

#include "fakes.h"
#include "platform/qtservices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

namespace ws {
namespace {

using test::FakeRandom;

// Checks how the quiz picks a word to ask, draws its four choices and judges an answer. A scripted
// random source makes single draws traceable, and ClockRandom feeds the statistical runs. A draw
// becomes an index as the whole part of its value times the count, so 0.6 among five words gives
// word 3. The tests share two builders of word lists, one by familiar marks and one by length, and
// a common check of the drawn places.
std::vector<WordRecord> Words(std::initializer_list<bool> familiar) {
    std::vector<WordRecord> words;
    for (bool f : familiar) {
        WordRecord w;
        w.English = QStringLiteral("w%1").arg(words.size());
        // The size before the push numbers the word, so texts and index agree and no two meanings
        // are alike.
        w.Chinese = QStringLiteral("义%1").arg(words.size());
        w.Familiar = f;
        words.push_back(w);
    }
    return words;
}

// Words with a meaning each, as the unit test offers them.
std::vector<WordRecord> Words(int n) {
    // Only the meanings are set; the English of these words stays empty.
    std::vector<WordRecord> words(static_cast<size_t>(n));
    for (size_t i = 0; i < words.size(); ++i) words[i].Chinese = QStringLiteral("义%1").arg(i);
    return words;
}

// Places 0..filled-1 hold distinct valid indexes, testIndex exactly once; the rest are empty.
void ExpectWellFormed(const QuizDraw::Places& places, int n, int16_t testIndex, int filled) {
    // Collects the indexes met so far; insert() reports false for one that is already in it.
    std::set<int16_t> seen;
    for (int i = 0; i < QuizDraw::kPlaces; ++i) {
        if (i >= filled) {
            EXPECT_EQ(places[i], QuizDraw::kEmpty) << "place " << i;
            continue;
        }
        // An empty place among the first ones fails here, as kEmpty is negative. The assertion
        // leaves only this helper, and the calling test runs on.
        ASSERT_GE(places[i], 0) << "place " << i;
        ASSERT_LT(places[i], n) << "place " << i;
        EXPECT_TRUE(seen.insert(places[i]).second) << "index " << places[i] << " twice";
    }
    // Counted over all four places. A caller must expect at least one filled place, since with
    // none the asked word could not be there.
    EXPECT_EQ(std::count(places.begin(), places.end(), testIndex), 1);
}

struct PickCase {
    const char* name;
    std::vector<bool> familiar;
    std::vector<double> draws;
    int16_t expected;
};

// In the second case 0.0, 0.6 and 0.9 of four words reach 0, 2 and 3; the first two are familiar,
// so 3 is taken. In the third, four draws of 0 all meet familiar word 0, and the scan from the
// front then finds 1.
TEST(QuizDrawPick, DrawsUnfamiliarThenScansThenGivesUp) {
    const PickCase cases[] = {
        {"first draw unfamiliar", {false, false, false, false, false}, {0.6}, 3},
        {"familiar draws are skipped", {true, false, true, false}, {0.0, 0.6, 0.9}, 3},
        // Exactly N draws: a fifth draw (0.8 -> 3) would give another answer than the scan.
        {"N familiar draws then lowest unfamiliar", {true, false, true, false}, {0, 0, 0, 0, 0.8}, 1},
        {"every word familiar", {true, true, true}, {0.1, 0.5, 0.9}, -1},
        {"empty list", {}, {}, -1},
    };
    for (const PickCase& c : cases) {
        std::vector<WordRecord> words;
        for (bool f : c.familiar) {
            WordRecord w;
            w.Familiar = f;
            words.push_back(w);
        }
        FakeRandom random;
        random.values.assign(c.draws.begin(), c.draws.end());
        QuizDraw draw(random);
        EXPECT_EQ(draw.PickUnfamiliar(words), c.expected) << c.name;
        // One reseed for each pick, however many draws follow, also when the list is empty.
        EXPECT_EQ(random.reseeds, 1) << c.name;
    }
}

// The place is the whole part of r times 4: 0.249 gives 0.996 and so place 0, 0.25 gives place 1,
// 0.74 gives 2.96 and so place 2.
TEST(QuizDrawChoices, RightMeaningStandsWhereTheFirstDrawPutsIt) {
    const struct {
        double r;
        int place;
    } cases[] = {{0.0, 0}, {0.249, 0}, {0.25, 1}, {0.5, 2}, {0.74, 2}, {0.75, 3}, {0.999, 3}};
    const auto words = Words(8);
    for (const auto& c : cases) {
        FakeRandom random;
        // After the place, the values reach words 0, 2, 4 and 6 of eight. None is the asked 5 and
        // none repeats, so three of them fill the wrong places.
        random.values = {c.r, 0.1, 0.3, 0.6, 0.8};
        QuizDraw draw(random);
        const auto places = draw.DrawChoices(words, 5);
        EXPECT_EQ(places[c.place], 5) << "r = " << c.r;
        ExpectWellFormed(places, 8, 5, 4);
    }
}

TEST(QuizDrawChoices, RedrawsTheAskedWordAndRepeats) {
    FakeRandom random;
    // place 0; then 2 (asked, again), 0, 0 (again), 1, 1 (again), 4
    random.values = {0.0, 0.4, 0.0, 0.0, 0.2, 0.2, 0.99};
    QuizDraw draw(random);
    const auto places = draw.DrawChoices(Words(5), 2);
    EXPECT_EQ(places, (QuizDraw::Places{2, 0, 1, 4}));
    // All seven values are used: one for the place, three accepted words and three rejected ones,
    // each rejection costing just one more draw.
    EXPECT_TRUE(random.values.empty());
}

TEST(QuizDrawChoices, RightPlaceIsUniformAndWrongMeaningsDistinct) {
    ClockRandom random;
    QuizDraw draw(random);
    const auto words = Words(10);
    std::array<int, QuizDraw::kPlaces> at{};
    const int rounds = 4000;
    for (int k = 0; k < rounds; ++k) {
        // Each of the ten words is asked 400 times, so the result does not hang on one index.
        const auto test = static_cast<int16_t>(k % 10);
        const auto places = draw.DrawChoices(words, test);
        ExpectWellFormed(places, 10, test, 4);
        at[std::find(places.begin(), places.end(), test) - places.begin()]++;
    }
    // Expected 1000 each, standard deviation about 27.
    for (int p = 0; p < QuizDraw::kPlaces; ++p) {
        // The bounds lie 150 from the expected 1000, over five standard deviations, so chance
        // alone hardly ever fails this.
        EXPECT_GT(at[p], 850) << "place " << p;
        EXPECT_LT(at[p], 1150) << "place " << p;
    }
}

TEST(QuizDrawChoices, FamiliarWordsStillServeAsWrongMeanings) {
    FakeRandom random;
    // Place 0, then words 0, 1, 2 and 3. Word 2 is the asked one and is passed over, which leaves
    // the familiar 0, 1 and 3 as the wrong meanings.
    random.values = {0.0, 0.0, 0.25, 0.5, 0.75};
    QuizDraw draw(random);
    const auto places = draw.DrawChoices(Words({true, true, false, true}), 2);
    ExpectWellFormed(places, 4, 2, 4);
}

TEST(QuizDrawChoices, ShortListsFillWhatTheyCanAndTerminate) {
    ClockRandom clock;
    for (int n = 0; n <= 3; ++n) {
        const auto words = Words(n);
        for (int16_t test = 0; test < n; ++test) {
            for (double constant : {0.0, 0.5, 0.999}) {
                // With 0.5 and three words each draw gives word 1 again, so filling the places
                // must not depend on a new value turning up.
                FakeRandom stuck;  // the same value forever
                stuck.fallback = constant;
                ExpectWellFormed(QuizDraw(stuck).DrawChoices(words, test), n, test, n);
            }
            std::array<int, QuizDraw::kPlaces> at{};
            QuizDraw draw(clock);
            for (int k = 0; k < 300; ++k) {
                const auto places = draw.DrawChoices(words, test);
                ExpectWellFormed(places, n, test, n);
                at[std::find(places.begin(), places.end(), test) - places.begin()]++;
            }
            // Half of a fair share is enough: for three words 100 are expected in each place and
            // more than 50 required. The asked word moves only among the n filled places.
            for (int p = 0; p < n; ++p) EXPECT_GT(at[p], 300 / n / 2) << "n " << n << " place " << p;
        }
    }
}

// A word without a meaning would be a blank choice, which reads as the answer: it is never
// offered, also where the list then fills fewer places, and whatever the draws.
TEST(QuizDrawChoices, AWordWithoutAMeaningIsNeverOffered) {
    ClockRandom clock;
    for (int blanks : {1, 3, 5}) {
        auto words = Words(6);
        // Odd words get a null meaning and even ones two blanks, so both kinds of emptiness are
        // met. Word 0, the asked one, keeps its meaning.
        for (int b = 1; b <= blanks; ++b) words[size_t(b)].Chinese = b % 2 ? QString() : QStringLiteral("  ");
        // With 1, 3 and 5 blanks the six words leave 5, 3 and 1 usable, which fill 4, 3 and 1
        // places.
        const int filled = std::min(6 - blanks, QuizDraw::kPlaces);
        for (double constant : {0.0, 0.5, 0.999}) {
            FakeRandom stuck;
            stuck.fallback = constant;
            const auto places = QuizDraw(stuck).DrawChoices(words, 0);
            ExpectWellFormed(places, 6, 0, filled);
            // The first half lets the asked word 0 and the empty mark -1 pass; any other index
            // must lie behind the blank words.
            for (int16_t p : places) EXPECT_TRUE(p <= 0 || p > blanks) << "blanks " << blanks << " offered " << p;
        }
        QuizDraw draw(clock);
        for (int k = 0; k < 100; ++k)
            for (int16_t p : draw.DrawChoices(words, 0)) EXPECT_TRUE(p <= 0 || p > blanks) << "offered " << p;
    }
}

TEST(QuizDrawChoices, IndexOutsideTheListGivesNoChoices) {
    FakeRandom random;
    QuizDraw draw(random);
    const QuizDraw::Places none{-1, -1, -1, -1};
    // Index 5 is the first one past a list of five; the calls below try one before the start and
    // an empty list.
    EXPECT_EQ(draw.DrawChoices(Words(5), 5), none);
    EXPECT_EQ(draw.DrawChoices(Words(5), -1), none);
    EXPECT_EQ(draw.DrawChoices(Words(0), 0), none);
}

// The child sees only meanings: a choice reading as the asked word's meaning answers it.
struct AnswersCase {
    const char* name;
    const char* chosenEnglish;
    const char* chosenChinese;
    bool right;
};

class QuizDrawAnswers : public ::testing::TestWithParam<AnswersCase> {};

// Word 0 is asked and word 1 chosen; Answers() takes the chosen index before the asked one.
TEST_P(QuizDrawAnswers, JudgesByWhatTheChoiceReads) {
    const AnswersCase& c = GetParam();
    std::vector<WordRecord> words(2);
    words[0].English = QStringLiteral("cat");
    words[0].Chinese = QStringLiteral("猫");
    words[1].English = QString::fromUtf8(c.chosenEnglish);
    words[1].Chinese = QString::fromUtf8(c.chosenChinese);
    EXPECT_EQ(QuizDraw::Answers(words, 1, 0), c.right);
    // The asked word itself stays right in each case, whatever the other word reads.
    EXPECT_TRUE(QuizDraw::Answers(words, 0, 0));
}

// Blanks around a text and the case of the English do not count, and either text alone is enough
// for a match. Empty texts match neither cat nor its meaning.
INSTANTIATE_TEST_SUITE_P(
    Choices, QuizDrawAnswers,
    ::testing::Values(AnswersCase{"another_word", "dog", "狗", false},
                      AnswersCase{"same_meaning_other_word", "kitty", " 猫 ", true},
                      AnswersCase{"other_meaning_same_english", "Cat ", "猫咪", true},
                      AnswersCase{"both_blank", "", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuizDrawAnswers, NoChoiceOrOneOutsideTheListIsNeverRight) {
    std::vector<WordRecord> words(2);
    // With equal meanings a comparison of texts would say yes, so only the check of the indexes
    // can refuse these.
    words[0].Chinese = words[1].Chinese = QStringLiteral("猫");
    EXPECT_FALSE(QuizDraw::Answers(words, QuizDraw::kEmpty, 0));
    EXPECT_FALSE(QuizDraw::Answers(words, 2, 0));
    EXPECT_FALSE(QuizDraw::Answers(words, 0, -1));
}

}  // namespace
}  // namespace ws
