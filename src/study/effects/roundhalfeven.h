#pragma once
// Fractional values become whole numbers by rounding to the nearest, halves to even
// (2.5 -> 2, 3.5 -> 4, -0.5 -> 0), whatever the floating-point environment says.

#include <cmath>
#include <cstdint>

namespace ws {

inline int32_t RoundHalfEven(double x) {
    double whole = std::floor(x);
    const double rest = x - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return static_cast<int32_t>(whole);
}

}  // namespace ws
