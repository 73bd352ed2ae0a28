// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/reviewplan.h"

#include <gtest/gtest.h>

namespace ws::test {
namespace {

// A word answered once, Good, on `day`: due two days later (the model's first interval).
LearnerWord Word(const char* english, QDate day, Rating rating = Rating::Good) {
    LearnerWord w{QStringLiteral("我"), english, {}, {}, {{QString(), {QStringLiteral("词"), 1, 1, 1}}}};
    w.spelling.Add(rating, QDateTime(day, QTime(12, 0), Qt::UTC), day);
    return w;
}

const QDate kToday(2026, 12, 19);

TEST(ReviewPlan, DueWordsLowestRetrievabilityFirstAndAtMostTheSessionsCount) {
    std::vector<LearnerWord> words;
    // Answered 2 to 31 days ago, so these fall due from today back to 29 days ago. With the missed
    // word that makes 31 due.
    for (int i = 0; i < 30; ++i) words.push_back(Word("w", kToday.addDays(-2 - i)));
    words.push_back(Word("missed", kToday.addDays(-1), Rating::Again));  // due today too
    words.push_back(Word("later", kToday));
    // The plan points into words, as the address check below shows, so the vector must outlive it
    // and not grow afterwards.
    const ReviewPlan plan(words, kToday);
    EXPECT_EQ(plan.DueCount(), 31);
    const auto session = plan.Due(kReviewSessionWords);
    ASSERT_EQ(session.size(), 20u);
    for (size_t i = 1; i < session.size(); ++i)
        EXPECT_LE(session[i - 1].retrievability, session[i].retrievability);
    EXPECT_EQ(session[0].word, &words[29]);  // the oldest of the Good ones
    // Overdue words are counted under today, and the index is the number of days ahead.
    EXPECT_EQ(plan.DuePerDay()[0], 31);
    EXPECT_EQ(plan.DuePerDay()[2], 1);  // "later"
    EXPECT_EQ(plan.DueWithin(1), 31);
    EXPECT_EQ(plan.DueWithin(7), 32);
}

// The review asks for spelling: a meaning recognised after a missed spelling leaves the
// spelling due, and a word only ever recognised is not due but listed as not yet spelt.
TEST(ReviewPlan, OnlyTheSpellingDecidesWhatIsDue) {
    const QDate day = kToday.addDays(-1);
    const QDateTime at(day, QTime(12, 0), Qt::UTC);
    std::vector<LearnerWord> words(4, Word("x", day));
    words[0] = Word("missed then recognised", day, Rating::Again);
    words[0].recognition.Add(Rating::Good, at.addSecs(600), day);
    words[1] = Word("recognised only", day);
    words[1].spelling = WordMemory();
    words[1].recognition.Add(Rating::Good, at, day);
    words[2] = Word("spelt, recognition missed", day);
    words[2].recognition.Add(Rating::Again, at, day);
    words[3] = Word("never answered", day);
    words[3].spelling = WordMemory();
    const ReviewPlan plan(words, kToday);
    ASSERT_EQ(plan.DueCount(), 1);
    EXPECT_EQ(plan.Due(20)[0].word, &words[0]);
    EXPECT_EQ(plan.Weakest(20).size(), 2u);  // the spelt ones
    const auto recognised = plan.RecognisedNotSpelt(20);
    ASSERT_EQ(recognised.size(), 2u);
    EXPECT_EQ(recognised[0].word, &words[1]);  // never spelt first
    EXPECT_EQ(recognised[1].word, &words[0]);
    EXPECT_EQ(plan.DueWithin(7), 2);
}

struct NextCase {
    const char* name;
    std::vector<int> answeredDaysAgo;  // each a Good answer, due two days after (below 0: ahead)
    QString text;
};

void PrintTo(const NextCase& c, std::ostream* os) { *os << c.name; }

class NothingDue : public ::testing::TestWithParam<NextCase> {};

TEST_P(NothingDue, SaysWhenTheNextWordsAre) {
    std::vector<LearnerWord> words;
    for (int ago : GetParam().answeredDaysAgo) words.push_back(Word("w", kToday.addDays(-ago)));
    const ReviewPlan plan(words, kToday);
    EXPECT_EQ(plan.DueCount(), 0);
    EXPECT_EQ(plan.NothingDueText(), GetParam().text);
}

// The text counts only the nearest day with words. In Tomorrow, three fall due on the 20th and the
// fourth, due on the 21st, is left out. In ADate, -5 means answered on 24 December and due on the
// 26th; the word due on the 30th is not counted.
INSTANTIATE_TEST_SUITE_P(
    Rows, NothingDue,
    ::testing::Values(NextCase{"Tomorrow", {1, 1, 1, 0}, QStringLiteral("明天有 3 个单词要复习")},
                      NextCase{"DayAfter", {0}, QStringLiteral("后天有 1 个单词要复习")},
                      NextCase{"ADate", {-5, -9}, QStringLiteral("12月26日有 1 个单词要复习")},
                      NextCase{"NothingAnswered", {}, QStringLiteral("还没有要复习的单词")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ws::test
