// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fractional values become whole numbers by rounding to the nearest, halves to even
// (2.5 -> 2, 3.5 -> 4, -0.5 -> 0), whatever the floating-point rounding mode says: every
// conversion of the program rounds this one way.

#include <cmath>
#include <cstdint>

namespace ws {

// The rounded value as a double, so callers can range-check it before narrowing; NaN and
// infinities come back unchanged.
inline double RoundHalfEvenValue(double x) {
    double whole = std::floor(x);
    const double rest = x - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return whole;
}

// For values known to fit in 32 bits.
inline int32_t RoundHalfEven(double x) { return static_cast<int32_t>(RoundHalfEvenValue(x)); }

// A share of right answers (right / asked) as a whole percentage. The quotient's double may sit
// an ulp off a true half (23/40 * 100 gives 57.49999...), so the product is snapped to nine
// decimals first: every window shows the figure 100 * right / asked rounds to.
inline int32_t PercentOf(double share) { return RoundHalfEven(std::round(share * 1e11) / 1e9); }

}  // namespace ws
