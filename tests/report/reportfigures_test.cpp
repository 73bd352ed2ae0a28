// SPDX-License-Identifier: GPL-3.0-or-later
// Every activity and outcome has its own name in the report, none left empty.
#include "report/reportfigures.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace ws {
namespace {

TEST(ReportFiguresTest, EveryActivityAndOutcomeHasItsName) {
    const std::pair<Activity, const char*> activities[] = {
        {Activity::UnitTest, "单元测试"}, {Activity::Dictation, "单词听写"}, {Activity::Game, "快乐游戏"}};
    for (const auto& [a, name] : activities) EXPECT_EQ(ActivityName(a), QString::fromUtf8(name));
    const std::pair<Outcome, const char*> outcomes[] = {
        {Outcome::Right, "答对"},           {Outcome::Wrong, "答错"},
        {Outcome::NotKnown, "不知道"},      {Outcome::RightFirst, "第一次写对"},
        {Outcome::RightSecond, "第二次写对"}, {Outcome::Missed, "没写对"},
        {Outcome::Solved, "独立完成"},      {Outcome::SolvedWithHint, "看了提示"}};
    for (const auto& [o, name] : outcomes) EXPECT_EQ(OutcomeName(o), QString::fromUtf8(name));
}

// The report shows a round's share as the unit test's results window does: halves to even,
// also where the quotient's double sits just under the half (23 / 40).
TEST(ReportFiguresTest, ShareTextRoundsAsTheResultsWindow) {
    const std::pair<std::optional<double>, const char*> cases[] = {
        {1.0 / 8, "12%"}, {3.0 / 8, "38%"}, {23.0 / 40, "58%"}, {3.0 / 7, "43%"},
        {0.0, "0%"},      {1.0, "100%"},    {std::nullopt, "—"}};
    for (const auto& [share, text] : cases)
        EXPECT_EQ(ShareText(share), QString::fromUtf8(text)) << share.value_or(-1);
}

// A dictation left before its end says how much of the unit its share is of; a whole one,
// or one from before the count was kept, shows the share alone.
TEST(ReportFiguresTest, APartialDictationSaysHowManyOfTheUnitsWordsItCovers) {
    struct Case {
        std::optional<double> share;
        int answered, words;
        const char* text;
    };
    const Case cases[] = {
        {0.5, 2, 26, "50%（2 / 26 个单词）"}, {0.5, 26, 26, "50%"}, {1.0, 3, 0, "100%"},
        {std::nullopt, 0, 26, "—"},
    };
    for (const Case& c : cases) {
        UnitProgress u;
        u.latestDictation = c.share;
        u.dictationAnswered = c.answered;
        u.dictationWords = c.words;
        EXPECT_EQ(DictationText(u), QString::fromUtf8(c.text)) << c.text;
        EXPECT_EQ(UnitCells(u)[3], QString::fromUtf8(c.text));
    }
}

}  // namespace
}  // namespace ws
