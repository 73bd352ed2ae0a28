// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fits the memory model's parameters to one learner's (or a class's) own answers: plain values
// in, parameters out, no store and no window. The first stabilities are estimated from each
// word's first two answers, then every parameter follows the gradient of the log loss (Adam,
// a few passes over the answers in shuffled batches, the step shrinking along a cosine) with a
// pull towards the starting set that matters only while answers are few. Too few answers
// leave the starting set, a few more move only the first stabilities.

#include "review/memoryparameters.h"
#include "review/recallyardstick.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

namespace ws {

struct FitOptions {
    int passes = 5;
    int batch = 512;  // answers a step learns from
    double learningRate = 0.04;
    double pull = 1.0;  // weight of the starting set, in answers' worth per parameter
    std::uint64_t seed = 2027;
    long long minimumToFit = 8;       // fewer later-day answers keep the starting set
    long long minimumForAll = 64;     // fewer fit the first stabilities only
};

// A fitted set judged on the answers it did not learn from: it replaces the set it was
// measured against only where it predicts the later 20 % of the answers better.
struct JudgedFit {
    MemoryParameters parameters{};  // fitted on every answer where it won, else the baseline
    bool replaces = false;
    RecallScore baseline, fitted;   // both on the held-out answers
    long long answers = 0;          // the later-day answers it learnt from, all of them
};

class MemoryFit {
public:
    explicit MemoryFit(FitOptions options = {}) : options_(options) {}

    // `progress(done, total)` after every step. Empty when `stop` was asked for meanwhile.
    std::optional<MemoryParameters> Fit(const std::vector<FitCard>& cards,
                                        const MemoryParameters& start,
                                        std::stop_token stop = {},
                                        const std::function<void(int, int)>& progress = {}) const;

    // Fits on the earlier 80 %, judges on the rest, and where the fitted set wins fits again
    // on every answer. Empty when `stop` was asked for. `progress` counts to 1000.
    std::optional<JudgedFit> FitAndJudge(const std::vector<FitCard>& cards,
                                         const MemoryParameters& baseline,
                                         std::stop_token stop = {},
                                         const std::function<void(int, int)>& progress = {}) const;

    // The first stabilities alone, from each word's first and second answers.
    MemoryParameters FitFirstStabilities(const std::vector<FitCard>& cards,
                                         const MemoryParameters& start) const;

    // The objective a step descends over `cards`, with its gradient: mean log loss plus the
    // pull towards `start` as `total` answers would weigh it.
    struct Objective {
        double value = 0;
        MemoryParameters gradient{};
        long long predictions = 0;
    };
    Objective Evaluate(const std::vector<const FitCard*>& cards, const MemoryParameters& w,
                       const MemoryParameters& start, long long total) const;

private:
    FitOptions options_;
};

}  // namespace ws
