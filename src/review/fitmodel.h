// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The FSRS-6 model as the optimizer sees it: the same formulas as the scheduler's, without the
// reference's rounding, over a number type that is either a plain double or a value carried
// with its derivatives by every parameter (forward differentiation: 21 parameters are few, and
// one pass along a word's answers then gives the gradient of all its predictions).

#include "review/memoryparameters.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ws::fit {

// A value and its partial derivatives by each of the 21 parameters.
struct Tracked {
    double v = 0;
    std::array<double, kMemoryParameterCount> d{};

    Tracked() = default;
    Tracked(double value) : v(value) {}  // a constant: no derivatives
    static Tracked Parameter(double value, int index) {
        Tracked t(value);
        t.d[index] = 1;
        return t;
    }
};

inline double Value(double x) { return x; }
inline double Value(const Tracked& x) { return x.v; }

inline Tracked operator+(const Tracked& a, const Tracked& b) {
    Tracked r(a.v + b.v);
    for (int i = 0; i < kMemoryParameterCount; ++i) r.d[i] = a.d[i] + b.d[i];
    return r;
}
inline Tracked operator-(const Tracked& a, const Tracked& b) {
    Tracked r(a.v - b.v);
    for (int i = 0; i < kMemoryParameterCount; ++i) r.d[i] = a.d[i] - b.d[i];
    return r;
}
inline Tracked operator-(const Tracked& a) { return Tracked(0) - a; }
inline Tracked operator*(const Tracked& a, const Tracked& b) {
    Tracked r(a.v * b.v);
    for (int i = 0; i < kMemoryParameterCount; ++i) r.d[i] = a.d[i] * b.v + a.v * b.d[i];
    return r;
}
inline Tracked operator/(const Tracked& a, const Tracked& b) {
    Tracked r(a.v / b.v);
    const double inv = 1 / (b.v * b.v);
    for (int i = 0; i < kMemoryParameterCount; ++i) r.d[i] = (a.d[i] * b.v - a.v * b.d[i]) * inv;
    return r;
}
// f(a) with f'(a) given: the chain rule once for every elementary function.
inline Tracked Chain(const Tracked& a, double value, double slope) {
    Tracked r(value);
    for (int i = 0; i < kMemoryParameterCount; ++i) r.d[i] = a.d[i] * slope;
    return r;
}
inline Tracked exp(const Tracked& a) {
    const double e = std::exp(a.v);
    return Chain(a, e, e);
}
inline Tracked log(const Tracked& a) { return Chain(a, std::log(a.v), 1 / a.v); }
inline Tracked pow(const Tracked& a, const Tracked& b) { return exp(b * log(a)); }

using std::exp;
using std::log;
using std::pow;

// The smaller (larger) of two values, with the derivatives of the one taken: a clamp that
// holds passes no gradient, as the value no longer moves with the parameters.
template <class T>
T Min(const T& a, const T& b) {
    return Value(a) <= Value(b) ? a : b;
}
template <class T>
T Max(const T& a, const T& b) {
    return Value(a) >= Value(b) ? a : b;
}
template <class T>
T Clamp(const T& x, double lo, double hi) {
    return Min<T>(Max<T>(x, T(lo)), T(hi));
}

inline constexpr double kMinStability = 0.001;
inline constexpr double kMaxStability = 36500;

template <class T>
struct Memory {
    T stability, difficulty;
};

template <class T>
using Weights = std::array<T, kMemoryParameterCount>;

template <class T>
T Recall(const Weights<T>& w, double elapsedDays, const T& stability) {
    const T decay = -w[20];
    const T factor = exp(T(std::log(0.9)) / decay) - T(1);
    return pow(T(1) + factor * T(elapsedDays) / stability, decay);
}

template <class T>
T FirstDifficulty(const Weights<T>& w, int g) {
    return w[4] - exp(w[5] * T(g - 1)) + T(1);
}

template <class T>
Memory<T> First(const Weights<T>& w, int g) {
    return {Clamp(w[g - 1], kMinStability, kMaxStability), Clamp(FirstDifficulty(w, g), 1, 10)};
}

template <class T>
T NextDifficulty(const Weights<T>& w, const T& d, int g) {
    const T next = d - w[6] * T(g - 3) * (T(10) - d) / T(9);
    return Clamp(w[7] * FirstDifficulty(w, 4) + (T(1) - w[7]) * next, 1, 10);
}

// The memory after an answer rated `g`, `elapsedDays` whole days after the one before; `r`
// the chance of recall the memory gave at that moment.
template <class T>
Memory<T> Next(const Weights<T>& w, const Memory<T>& m, int g, int elapsedDays, const T& r) {
    const T& s = m.stability;
    const T& d = m.difficulty;
    T next;
    if (elapsedDays == 0) {
        T sinc = exp(w[17] * (T(g - 3) + w[18])) * pow(s, -w[19]);
        if (g >= 2) sinc = Max(sinc, T(1));
        next = s * sinc;
    } else if (g == 1) {
        const T lapse = w[11] * pow(d, -w[12]) * (pow(s + T(1), w[13]) - T(1)) *
                        exp((T(1) - r) * w[14]);
        next = Min(lapse, s / exp(w[17] * w[18]));
    } else {
        T growth = exp(w[8]) * (T(11) - d) * pow(s, -w[9]) * (exp((T(1) - r) * w[10]) - T(1));
        if (g == 2) growth = growth * w[15];
        if (g == 4) growth = growth * w[16];
        next = s * (T(1) + growth);
    }
    return {Clamp(next, kMinStability, kMaxStability), NextDifficulty(w, d, g)};
}

}  // namespace ws::fit
