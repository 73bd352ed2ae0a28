// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/roundhalfeven.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

namespace ws::test {
namespace {

// The same results in every rounding mode: the helper must not lean on the environment.
TEST(RoundHalfEven, HalvesGoToEvenInEveryRoundingMode) {
    struct Case {
        double x;
        double rounded;
    };
    const Case cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},     {3.5, 4},     {-0.5, 0},
                          {-1.5, -2}, {-2.5, -2}, {2.4999, 2},  {2.5001, 3},  {-2.5001, -3},
                          {0.0, 0},   {7.0, 7},   {32767.5, 32768}, {-32768.5, -32768}};
    for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        std::fesetround(mode);
        for (const Case& c : cases) {
            EXPECT_EQ(RoundHalfEvenValue(c.x), c.rounded) << c.x << " in mode " << mode;
            EXPECT_EQ(RoundHalfEven(c.x), static_cast<int32_t>(c.rounded)) << c.x;
        }
    }
    std::fesetround(FE_TONEAREST);
}

// Whatever the count of questions, the share gives the percentage the counts give.
TEST(RoundHalfEven, PercentOfAShareIsThePercentOfTheCounts) {
    for (int asked = 1; asked <= 400; ++asked)
        for (int right = 0; right <= asked; ++right)
            ASSERT_EQ(PercentOf(static_cast<double>(right) / asked),
                      RoundHalfEven(100.0 * right / asked))
                << right << " of " << asked;
}

TEST(RoundHalfEven, NotANumberAndInfinitiesStayForTheRangeCheck) {
    EXPECT_TRUE(std::isnan(RoundHalfEvenValue(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(RoundHalfEvenValue(std::numeric_limits<double>::infinity()),
              std::numeric_limits<double>::infinity());
    EXPECT_EQ(RoundHalfEvenValue(-1e300), -1e300);
}

}  // namespace
}  // namespace ws::test
