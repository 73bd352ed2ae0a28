// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/memoryparameters.h"

#include <algorithm>

namespace ws {

const MemoryParameters& DefaultMemoryParameters() {
    static const MemoryParameters w = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                       0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                       1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
    return w;
}

const std::array<ParameterRange, kMemoryParameterCount>& MemoryParameterRanges() {
    // First stabilities up to 100 days; difficulty on its 1..10 scale; the growth and lapse
    // terms within what keeps a success from shrinking a memory and a lapse from growing it;
    // the curve's decay where the forgetting curve stays a power law.
    static const std::array<ParameterRange, kMemoryParameterCount> r = {{
        {0.001, 100}, {0.001, 100}, {0.001, 100}, {0.001, 100},  // first stabilities
        {1, 10},      {0.001, 4},                                // first difficulty
        {0.001, 4},   {0.001, 0.75},                             // difficulty step, reversion
        {0, 4.5},     {0, 0.8},     {0.001, 3.5},                // growth after a success
        {0.001, 5},   {0.001, 0.25}, {0.001, 0.9}, {0, 4},       // stability after a lapse
        {0, 1},       {1, 6},                                    // Hard penalty, Easy bonus
        {0, 2},       {0, 2},       {0, 0.8},                    // same-day answers
        {0.1, 0.8},                                              // the curve's decay
    }};
    return r;
}

MemoryParameters ClipParameters(MemoryParameters w) {
    const auto& r = MemoryParameterRanges();
    for (int i = 0; i < kMemoryParameterCount; ++i) w[i] = std::clamp(w[i], r[i].low, r[i].high);
    for (int i = 1; i < 4; ++i) w[i] = std::max(w[i], w[i - 1]);
    return w;
}

}  // namespace ws
