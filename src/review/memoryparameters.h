// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A set of the FSRS-6 model's 21 parameters, as the optimizer moves them: the defaults (fitted
// to adult flash-card users) and the box each parameter stays in while it is fitted, so a fitted
// set never leaves the region where the model's formulas make sense.

#include <array>

namespace ws {

inline constexpr int kMemoryParameterCount = 21;
using MemoryParameters = std::array<double, kMemoryParameterCount>;

struct ParameterRange {
    double low, high;
};

const MemoryParameters& DefaultMemoryParameters();
const std::array<ParameterRange, kMemoryParameterCount>& MemoryParameterRanges();

// Each parameter moved into its range, and the first stabilities put in rating order (a
// harder first answer never starts a longer memory).
MemoryParameters ClipParameters(MemoryParameters w);

}  // namespace ws
