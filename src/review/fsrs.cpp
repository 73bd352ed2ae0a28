// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/fsrs.h"

#include <algorithm>
#include <cmath>

namespace ws {

namespace {

// Works out a word's next memory state and interval from its last state, the rating and the days
// between. NextReview is the way in: a first answer takes its start values from the weights, and a
// later one goes through Next, which picks the same-day, forgotten or recalled stability formula
// and then moves the difficulty. Interval turns stability into whole days. The functions keep no
// state beyond the constant curve, so equal input gives equal output. The weights are used by
// position, so their order must not change.
constexpr double kW[21] = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                           0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                           1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
constexpr double kMinStability = 0.001;

// The reference rounds its intermediate values to 8 decimals (half up); doing the same keeps
// intervals that fall near a half day on the same side.
double Round8(double x) { return std::floor(x * 1e8 + 0.5) / 1e8; }
double Clamp(double x, double lo, double hi) { return std::min(std::max(x, lo), hi); }
int RoundHalfUp(double x) { return static_cast<int>(std::floor(x + 0.5)); }

struct Curve {
    double decay, factor, intervalModifier;
};

const Curve& TheCurve() {
    static const Curve curve = [] {
        const double decay = -kW[20];
        // The factor makes the curve pass through 0.9 when the elapsed days equal the stability.
        // As the desired retention is also 0.9, the modifier comes to 1 and an interval is simply
        // the rounded stability.
        const double factor = Round8(std::exp(std::pow(decay, -1) * std::log(0.9)) - 1);
        return Curve{decay, factor,
                     Round8((std::pow(kDesiredRetention, 1 / decay) - 1) / factor)};
    }();
    return curve;
}

double Forgetting(double elapsed, double stability) {
    const Curve& c = TheCurve();
    return Round8(std::pow(1 + c.factor * elapsed / stability, c.decay));
}

double InitStability(int g) { return std::max(kW[g - 1], 0.1); }
// Not clamped here: rating 4 gives about -4.77, which NextDifficulty uses as it is, while
// NextReview clamps a first answer to 1..10.
double InitDifficulty(int g) { return Round8(kW[4] - std::exp((g - 1) * kW[5]) + 1); }

double NextDifficulty(double d, int g) {
    const double delta = -kW[6] * (g - 3);
    // The nearer to 10, the smaller the step: at difficulty 5 Again adds about 3.35, at 10
    // nothing.
    const double next = d + Round8(delta * (10 - d) / 9);  // linear damping
    const double reverted = Round8(kW[7] * InitDifficulty(4) + (1 - kW[7]) * next);
    return Clamp(reverted, 1, 10);
}

double RecallStability(double d, double s, double r, int g) {
    const double hardPenalty = g == 2 ? kW[15] : 1;
    const double easyBonus = g == 4 ? kW[16] : 1;
    return Round8(Clamp(s * (1 + std::exp(kW[8]) * (11 - d) * std::pow(s, -kW[9]) *
                                     (std::exp((1 - r) * kW[10]) - 1) * hardPenalty * easyBonus),
                        kMinStability, kMaximumInterval));
}

double ForgetStability(double d, double s, double r) {
    const double after = Round8(Clamp(kW[11] * std::pow(d, -kW[12]) *
                                          (std::pow(s + 1, kW[13]) - 1) * std::exp((1 - r) * kW[14]),
                                      kMinStability, kMaximumInterval));
    const double floor = Round8(s / std::exp(kW[17] * kW[18]));
    // The result is the smaller of the two values, so forgetting lowers a stability of 10 to about
    // 9.52 at most.
    return Clamp(floor, kMinStability, after);
}

double SameDayStability(double s, int g) {
    const double sinc = std::pow(s, -kW[19]) * std::exp(kW[17] * (g - 3 + kW[18]));
    // From Hard upwards a same-day answer cannot lower the stability; Again can.
    return Round8(Clamp(s * (g >= 2 ? std::max(sinc, 1.0) : sinc), kMinStability, kMaximumInterval));
}

MemoryState Next(const MemoryState& m, int g, int elapsed) {
    double s;
    if (elapsed == 0) {
        s = SameDayStability(m.stability, g);
    } else {
        const double r = Forgetting(elapsed, m.stability);
        s = g == 1 ? ForgetStability(m.difficulty, m.stability, r)
                   : RecallStability(m.difficulty, m.stability, r, g);
    }
    return MemoryState{s, NextDifficulty(m.difficulty, g)};
}

int Interval(double stability) {
    // At least one day: a first Again has stability 0.212, which rounds to 0 and becomes 1. A
    // first Good has 2.3065 and gets 2.
    return std::min(std::max(1, RoundHalfUp(stability * TheCurve().intervalModifier)),
                    kMaximumInterval);
}

}  // namespace

ReviewStep NextReview(const std::optional<MemoryState>& before, Rating rating, int elapsedDays) {
    const int g = static_cast<int>(rating);
    elapsedDays = std::max(0, elapsedDays);  // a clock set back counts as the same day
    if (!before) {
        const MemoryState first{InitStability(g), Clamp(InitDifficulty(g), 1, 10)};
        return {first, Interval(first.stability)};
    }
    if (rating == Rating::Again) {
        const MemoryState next = Next(*before, g, elapsedDays);
        return {next, Interval(next.stability)};
    }
    // A passed review keeps Hard < Good < Easy apart by at least a day, as the model's
    // scheduler does, so each one's interval depends on the others'.
    const MemoryState hardState = Next(*before, 2, elapsedDays);
    const MemoryState goodState = Next(*before, 3, elapsedDays);
    // Three equal intervals of 5 days become 5, 6 and 7 for Hard, Good and Easy. Only the days are
    // moved apart; the stabilities stay as computed.
    const int hard = std::min(Interval(hardState.stability), Interval(goodState.stability));
    const int good = std::max(Interval(goodState.stability), hard + 1);
    switch (rating) {
    case Rating::Hard:
        return {hardState, hard};
    case Rating::Good:
        return {goodState, good};
    default: {
        const MemoryState easyState = Next(*before, 4, elapsedDays);
        return {easyState, std::max(Interval(easyState.stability), good + 1)};
    }
    }
}

double Retrievability(const MemoryState& state, int elapsedDays) {
    // A default MemoryState has stability 0, which would be a division by zero in the curve.
    if (state.stability <= 0) return 0;
    return Forgetting(std::max(0, elapsedDays), state.stability);
}

}  // namespace ws
