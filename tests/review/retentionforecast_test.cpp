// SPDX-License-Identifier: GPL-3.0-or-later
// The daily load a desired retention brings: stability is the interval at 90 %, a higher
// retention asks sooner and so more often, and a class's load is per child.

#include "review/retentionforecast.h"
#include "synthlearners.h"

#include <gtest/gtest.h>

namespace ws::test {
namespace {

TEST(RetentionForecast, StabilityIsTheIntervalAtNinetyPercent) {
    const MemoryParameters& w = DefaultMemoryParameters();
    EXPECT_EQ(IntervalFor(w, 10, 0.9), 10);
    EXPECT_EQ(IntervalFor(w, 0.2, 0.9), 1) << "never sooner than the next day";
    EXPECT_LT(IntervalFor(w, 30, 0.95), 30);
    EXPECT_GT(IntervalFor(w, 30, 0.80), 30);
}

TEST(RetentionForecast, AHigherRetentionAsksMoreOftenAndALoadIsPerChild) {
    SynthLearner l{"Child", DefaultMemoryParameters(), 150, 120, 5};
    const std::vector<FitCard> child = Cards(SimulateLearner(l));
    const std::vector<double> retentions = {0.80, 0.85, 0.90, 0.95};
    const auto one = ForecastReviews({child}, DefaultMemoryParameters(), 121, retentions);
    ASSERT_EQ(one.size(), retentions.size());
    for (size_t i = 1; i < one.size(); ++i)
        EXPECT_GT(one[i].reviewsPerDay, one[i - 1].reviewsPerDay) << retentions[i];
    EXPECT_GT(one.front().reviewsPerDay, 0);

    const auto two = ForecastReviews({child, child}, DefaultMemoryParameters(), 121, {0.9});
    EXPECT_NEAR(two[0].reviewsPerDay, one[2].reviewsPerDay, 0.15 * one[2].reviewsPerDay);
    EXPECT_EQ(ForecastReviews({}, DefaultMemoryParameters(), 121, {0.9})[0].reviewsPerDay, 0);
}

}  // namespace
}  // namespace ws::test
