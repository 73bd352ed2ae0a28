// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qtservices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace ws::test {
namespace {

constexpr int64_t kStep = 15'625'000;  // 1/64 s in ns

// 2^32 ms of ticks is 2^32 * 64 / 1000 steps; the first step past the wrap:
constexpr int64_t kStepsToWrap = ((int64_t{1} << 32) * 1000 + 15624) / 15625;

TEST(SteppedTickClock, TicksAdvanceBySixtyFourthsOfASecondAndWrapAt2To32) {
    struct Case {
        int64_t ns;
        uint32_t tick;
    };
    const Case cases[] = {
        {0, 0},
        {kStep - 1, 0},
        {kStep, 15},  // 15.625 ms, whole milliseconds
        {2 * kStep, 31},
        {64 * kStep, 1000},
        {(kStepsToWrap - 1) * kStep, 4294967281u},
        {kStepsToWrap * kStep, 0},  // 2^32 ms: back to zero
        {(kStepsToWrap + 1) * kStep, 16},  // 2^32 + 16 ms
    };
    for (const Case& c : cases) EXPECT_EQ(SteppedTickClock::TickAt(c.ns), c.tick) << c.ns;
}

TEST(SteppedTickClock, TheWaitForADueTickHoldsAcrossTheWrap) {
    struct Case {
        const char* what;
        int64_t ns;
        uint32_t tick;
        int64_t wait;
    };
    const int64_t beforeWrap = (kStepsToWrap - 1) * kStep;  // tick 4294967281
    const Case cases[] = {
        {"due now", 64 * kStep, 1000, 0},
        {"past", 64 * kStep, 999, 0},
        {"next step", 64 * kStep, 1001, kStep},
        {"mid-step", 64 * kStep + 1000, 1015, kStep - 1000},
        {"two steps", 64 * kStep, 1031, 2 * kStep},
        // 2^32 + 10 ms: tick 16 of the next round is the first to reach it.
        {"over the wrap", beforeWrap, 10, 2 * kStep},
        {"just before the wrap", beforeWrap, 4294967295u, kStep},
        {"far behind reads as past", beforeWrap, 4294967281u - 0x7fffffffu, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SteppedTickClock::NanosecondsUntil(c.tick, c.ns), c.wait) << c.what;
}

TEST(ClockRandom, FixedSeedRepeatsAndTheClockSeedDoesNot) {
    auto draws = [](ClockRandom& r) {
        r.Randomize();
        std::vector<double> v;
        for (int i = 0; i < 8; ++i) v.push_back(r.Rnd());
        return v;
    };
    ClockRandom fixed(42), sameSeed(42), clock;
    const std::vector<double> first = draws(fixed);
    EXPECT_EQ(draws(fixed), first);  // every reseed starts the sequence again
    EXPECT_EQ(draws(sameSeed), first);
    // Two reseeds within the same clock tick still differ (the counter is mixed in).
    EXPECT_NE(draws(clock), draws(clock));
    for (int i = 0; i < 10000; ++i) {
        const double x = clock.Rnd();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        const int k = clock.Draw(7);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 7);
    }
    EXPECT_EQ(clock.Draw(0), 0);
}

TEST(ClockRandom, TheTestSeedIsReadOnlyWhenItIsANumber) {
    struct Case {
        const char* value;  // nullptr: unset
        bool fixed;
        uint64_t seed;
    };
    const Case cases[] = {{nullptr, false, 0}, {"", false, 0}, {"17", true, 17},
                          {"abc", false, 0}, {"-1", false, 0}};
    for (const Case& c : cases) {
        if (c.value)
            setenv("WORDSTUDY_TEST_SEED", c.value, 1);
        else
            unsetenv("WORDSTUDY_TEST_SEED");
        uint64_t seed = 0;
        EXPECT_EQ(ClockRandom::FixedSeedFromEnvironment(&seed), c.fixed)
            << (c.value ? c.value : "unset");
        EXPECT_EQ(seed, c.seed);
    }
    unsetenv("WORDSTUDY_TEST_SEED");
}

}  // namespace
}  // namespace ws::test
