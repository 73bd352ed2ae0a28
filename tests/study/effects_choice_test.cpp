// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's random choice of a transition and of its direction or axis.
#include "study/effects/modtranseffects.h"
#include "study/effects/surface.h"

#include "fakes.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace ws {
namespace {

// Records the order of reseeds and draws.
class RecordingRandom : public RandomSource {
public:
    void Randomize() override { calls += "seed "; }
    double Rnd() override {
        calls += "draw ";
        // An empty queue yields 0.0, so a test only has to list the draws it cares about.
        const double v = values.empty() ? 0.0 : values.front();
        if (!values.empty()) values.pop_front();
        return v;
    }
    std::deque<double> values;
    std::string calls;
};

TEST(TransitionChoiceTest, EachOfTwelveTakesAnEqualTwelfth) {
    std::map<int32_t, int> counts;
    // Evenly spaced draws: 0/1200 to 99/1200 belong to choice 0, 100/1200 starts choice 1, and so
    // on, 100 draws for each.
    for (int i = 0; i < 1200; ++i) {
        RecordingRandom random;
        random.values = {i / 1200.0};
        ++counts[ChooseTransition(random)];
        // The reseed has to come before the draw, and there is one of each per choice.
        ASSERT_EQ(random.calls, "seed draw ");
    }
    ASSERT_EQ(counts.size(), 12u);
    for (const auto& [k, n] : counts) {
        EXPECT_GE(k, 0);
        EXPECT_LE(k, 11);
        EXPECT_EQ(n, 100) << k;
    }
    RecordingRandom top;
    // Just below 1, where scaling by twelve must still give 11 and not 12.
    top.values = {0.9999999999};
    EXPECT_EQ(ChooseTransition(top), 11);
}

TEST(TransitionChoiceTest, DirectionsAndAxes) {
    struct Row {
        double r;
        int32_t direction, axis;
    };
    // Values on both sides of each border: quarters select direction 1, 2, 4 or 8, halves select
    // axis 1 or 2. So 0.4999 gives 2 and 1, while 0.5 gives 4 and 2.
    const Row rows[] = {{0.0, 1, 1}, {0.2499, 1, 1}, {0.25, 2, 1}, {0.4999, 2, 1},
                        {0.5, 4, 2}, {0.7499, 4, 2}, {0.75, 8, 2}, {0.9999999, 8, 2}};
    for (const Row& row : rows) {
        RecordingRandom a, b;
        a.values = {row.r};
        b.values = {row.r};
        EXPECT_EQ(RandomWipeDirection(a), row.direction) << row.r;
        EXPECT_EQ(RandomAxis(b), row.axis) << row.r;
        EXPECT_EQ(a.calls, "seed draw ");
        EXPECT_EQ(b.calls, "seed draw ");
    }
}

struct Pick {
    int k;
    int steps;    // on 40 x 26, direction 1 or axis 1
    int delay;    // StepDelay while it runs and after it
    int reseeds;  // the choice, its direction or axis, the shuffle
};

TEST(ShowWithTransitionTest, RunsTheChosenTransitionAtItsPace) {
    // Transition 6 alone runs at a delay of 50. Number 3 reseeds a third time for its shuffle, and
    // 7 to 11 reseed only for the choice, as they take no direction or axis.
    const Pick picks[] = {
        {0, 6, 1, 2},   {1, 4, 1, 2}, {2, 4, 1, 2}, {3, 13, 1, 3}, {4, 6, 1, 2},  {5, 6, 1, 2},
        {6, 20, 50, 2}, {7, 5, 1, 1}, {8, 5, 1, 1}, {9, 3, 1, 1},  {10, 4, 1, 1}, {11, 5, 1, 1},
    };
    for (const Pick& p : picks) {
        test::FakeTimeline line;
        test::FakeRandom random;
        modTransEffects fx(line, line, random);
        fx.StepDelay = 50;  // as a blinds transition leaves it
        // The middle of the k-th twelfth, away from rounding at its borders: k = 3 gives about
        // 0.29. The second draw, 0.0, selects direction 1 or axis 1.
        random.values = {(p.k + 0.5) / 12.0, 0.0};
        Surface dest(40, 26), src(40, 26);
        src.Fill(0xFF336699);
        std::vector<int32_t> delays;
        std::vector<uint64_t> times;
        // Each step refreshes once, so the number of refreshes is the number of steps.
        dest.onRefresh = [&] {
            delays.push_back(fx.StepDelay);
            times.push_back(line.now);
        };
        ShowWithTransition(fx, random, dest, src);
        EXPECT_EQ(static_cast<int>(delays.size()), p.steps) << "k = " << p.k;
        EXPECT_EQ(delays, std::vector<int32_t>(delays.size(), p.delay)) << "k = " << p.k;
        EXPECT_EQ(fx.StepDelay, p.delay) << "k = " << p.k;
        EXPECT_EQ(random.reseeds, p.reseeds) << "k = " << p.k;
        // Starts at 1 because a gap needs an earlier refresh; the times are those of the fake
        // timeline.
        for (size_t i = 1; i < times.size(); ++i)
            EXPECT_EQ(times[i] - times[i - 1], static_cast<uint64_t>(p.delay)) << "k = " << p.k;
        EXPECT_FALSE(fx.EffectRunning);
        EXPECT_EQ(dest.image(), src.image()) << "k = " << p.k;
    }
}

TEST(ShowWithTransitionTest, ShufflesTheLinesWithItsOwnSourceWhenTheEffectsHaveNone) {
    test::FakeTimeline line;
    // Built without a random source, so the shuffle has to use the one handed to
    // ShowWithTransition.
    modTransEffects fx(line, line);
    test::FakeRandom random;
    random.values = {3.5 / 12, 0.0};  // random lines, columns
    random.fallback = 0.999999;       // every swap with the last entry: 7, 8, 9, 0, ...
    Surface dest(10, 4), src(10, 4);
    src.Fill(0xFF336699);
    std::vector<QImage> frames;
    // A deep copy, since later steps go on drawing on the same image.
    dest.onRefresh = [&] { frames.push_back(dest.image().copy()); };
    ShowWithTransition(fx, random, dest, src);
    ASSERT_FALSE(frames.empty());
    std::vector<int> first;
    // Whole columns are revealed, so row 0 is enough to tell which ones the first step drew.
    for (int x = 0; x < 10; ++x)
        if (frames[0].pixel(x, 0) == 0xFF336699u) first.push_back(x);
    EXPECT_EQ(first, (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(random.reseeds, 3);
    // The source was only lent for the run; a pointer kept here could outlive the caller's object.
    EXPECT_EQ(fx.shuffleRandom, nullptr);
}

}  // namespace
}  // namespace ws
