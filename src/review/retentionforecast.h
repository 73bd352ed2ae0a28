// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a desired retention costs a child: from each word's memory as its answers left it, the
// reviews asked on each day of the next weeks if the review keeps that chance of recall, each
// review recalled as often as the memory predicts (a seeded draw, averaged over runs). A
// teacher choosing the class's retention sees the daily load it brings.

#include "review/memoryparameters.h"
#include "review/recallyardstick.h"

#include <cstdint>
#include <vector>

namespace ws {

// The interval, in whole days (at least one), after which `stability` falls to `retention`.
int IntervalFor(const MemoryParameters& w, double stability, double retention);

struct RetentionLoad {
    double retention = 0;
    double reviewsPerDay = 0;  // per child, averaged over the days forecast
    double firstWeekPerDay = 0;
};

struct ForecastOptions {
    int days = 30;
    int runs = 20;
    std::uint64_t seed = 7;
};

// `children`: each child's words with their answers (days as FitReview::day); `today` the first
// day forecast. A word due before today is asked today.
std::vector<RetentionLoad> ForecastReviews(const std::vector<std::vector<FitCard>>& children,
                                           const MemoryParameters& w, long long today,
                                           const std::vector<double>& retentions,
                                           ForecastOptions options = {});

}  // namespace ws
