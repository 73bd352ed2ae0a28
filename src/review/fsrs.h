// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The FSRS-6 memory model with its default 21 parameters: a word's memory as a plain value
// and the pure step from one review to the next. Desired retention 0.9, no learning steps
// (every answer schedules whole days), no fuzz, at most 36,500 days. A review on the day of
// the one before uses the model's same-day stability formula.

#include <optional>

namespace ws {

enum class Rating { Again = 1, Hard = 2, Good = 3, Easy = 4 };

struct MemoryState {
    double stability = 0;   // days until retrievability falls to 0.9
    double difficulty = 0;  // 1..10
};

struct ReviewStep {
    MemoryState state;
    int scheduledDays = 0;  // the next review, in days after this one
};

inline constexpr double kDesiredRetention = 0.9;
inline constexpr int kMaximumInterval = 36500;

// `before` is empty for a word's first answer; `elapsedDays` counts calendar days since the
// answer before (0 on the same day).
ReviewStep NextReview(const std::optional<MemoryState>& before, Rating rating, int elapsedDays);

// The chance of recall `elapsedDays` after the last review, 0..1.
double Retrievability(const MemoryState& state, int elapsedDays);

}  // namespace ws
