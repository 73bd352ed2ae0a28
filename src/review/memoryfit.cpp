// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/memoryfit.h"

#include "review/fitmodel.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace ws {

namespace {

// Fits the memory model's parameters by descending the log loss of predicted recall. Fit first
// searches the four first stabilities, then takes Adam steps, each on the gradient Evaluate
// returns for one batch of cards. FitAndJudge wraps this: it fits on the earlier answers, compares
// with the baseline on the later ones, and fits again on everything only after a win. A card's
// reviews must stay whole and in time order, because each recall depends on the memory left by the
// reviews before it.
constexpr double kGuard = 1e-7;

// How far each parameter may move before the pull weighs as much as one answer: a quarter of
// its range, so the pull treats every parameter alike whatever its scale.
double Spread(int i) {
    // A difficulty range of 1 to 10 gives 2.25, so a first difficulty moved by 2.25 has z = 1 in
    // Evaluate and costs `pull` / `total`.
    const ParameterRange& r = MemoryParameterRanges()[i];
    return (r.high - r.low) / 4;
}

// The words' answers in batches of about `batch` later-day answers each.
std::vector<std::vector<const FitCard*>> Batches(const std::vector<const FitCard*>& cards,
                                                 int batch) {
    std::vector<std::vector<const FitCard*>> batches(1);
    long long inBatch = 0;
    for (const FitCard* card : cards) {
        batches.back().push_back(card);
        inBatch += CountPredictions(*card);
        // The batch closes after the card that reaches the limit, so it can overshoot: 500 answers
        // plus a card with 30 make 530. Splitting the card would lose the memory state its later
        // reviews start from.
        if (inBatch >= batch) {
            batches.emplace_back();
            inBatch = 0;
        }
    }
    // An empty batch is left when the last card closed one or there were no cards.
    if (batches.back().empty()) batches.pop_back();
    return batches;
}

}  // namespace

// Walks each card through the model with tracked numbers, which carry the derivative by every
// parameter along with the value, so no gradient formula is written out here. The log loss is a
// mean over this batch, while the pull is divided by the whole fit's `total`, which keeps their
// balance the same whatever the batch size.
MemoryFit::Objective MemoryFit::Evaluate(const std::vector<const FitCard*>& cards,
                                         const MemoryParameters& w, const MemoryParameters& start,
                                         long long total) const {
    fit::Weights<fit::Tracked> tw;
    for (int i = 0; i < kMemoryParameterCount; ++i) tw[i] = fit::Tracked::Parameter(w[i], i);
    Objective out;
    fit::Tracked loss(0);
    for (const FitCard* card : cards) {
        if (card->reviews.empty()) continue;
        auto m = fit::First(tw, static_cast<int>(card->reviews[0].rating));
        for (size_t i = 1; i < card->reviews.size(); ++i) {
            const FitReview& review = card->reviews[i];
            const int g = static_cast<int>(review.rating);
            fit::Tracked r(1.0);
            if (review.elapsedDays > 0) r = fit::Recall(tw, review.elapsedDays, m.stability);
            if (review.counts && review.elapsedDays > 0) {
                // The guard caps one answer's loss at about 16.1, which is -log(1e-7), and keeps
                // the logarithm finite.
                const fit::Tracked p = fit::Clamp(r, kGuard, 1 - kGuard);
                loss = loss - (g > 1 ? fit::log(p) : fit::log(fit::Tracked(1) - p));
                ++out.predictions;
            }
            // Same-day and uncounted answers still move the memory on, since later recalls start
            // from it.
            m = fit::Next(tw, m, g, review.elapsedDays, r);
        }
    }
    // With no predictions the divisor is 1, so loss and gradient stay zero and only the pull
    // remains.
    const double n = std::max<long long>(out.predictions, 1);
    out.value = loss.v / n;
    for (int i = 0; i < kMemoryParameterCount; ++i) out.gradient[i] = loss.d[i] / n;
    if (total > 0) {
        for (int i = 0; i < kMemoryParameterCount; ++i) {
            const double z = (w[i] - start[i]) / Spread(i);
            out.value += options_.pull * z * z / total;
            out.gradient[i] += options_.pull * 2 * z / Spread(i) / total;
        }
    }
    return out;
}

// Searches each first rating's stability on its own. A rating without a counted, later-day second
// answer keeps its starting value, and the closing clip may raise a stability to that of the
// harder rating before it.
MemoryParameters MemoryFit::FitFirstStabilities(const std::vector<FitCard>& cards,
                                                const MemoryParameters& start) const {
    // Per first rating, each second answer's days and whether it was recalled.
    std::array<std::vector<std::pair<int, bool>>, 4> seen;
    for (const FitCard& card : cards) {
        if (card.reviews.size() < 2) continue;
        const FitReview& second = card.reviews[1];
        if (second.elapsedDays <= 0 || !second.counts) continue;
        seen[static_cast<int>(card.reviews[0].rating) - 1].push_back(
            {second.elapsedDays, second.rating != Rating::Again});
    }
    MemoryParameters w = start;
    for (int g = 0; g < 4; ++g) {
        if (seen[g].empty()) continue;
        // The log loss of one stability over those answers, pulled towards the starting one
        // as much as a single answer would: a rating answered twice cannot run off.
        const auto cost = [&](double logS) {
            const double s = std::exp(logS);
            double c = 0;
            for (const auto& [days, recalled] : seen[g]) {
                const double p = std::clamp(fit::Recall(w, days, s), kGuard, 1 - kGuard);
                c -= recalled ? std::log(p) : std::log(1 - p);
            }
            // Measured in logarithms, so halving and doubling the stability cost the same. `start`
            // must be positive here, as it is not clipped first.
            const double z = logS - std::log(start[g]);
            return c + options_.pull * z * z;
        };
        const ParameterRange& range = MemoryParameterRanges()[g];
        double lo = std::log(range.low), hi = std::log(range.high);
        // Golden-section search: the cost has one valley in the stability's logarithm.
        const double phi = (std::sqrt(5.0) - 1) / 2;
        double a = hi - phi * (hi - lo), b = lo + phi * (hi - lo);
        double ca = cost(a), cb = cost(b);
        for (int step = 0; step < 80; ++step) {
            // The lower probe tells which end to cut off. The golden ratio makes the surviving
            // probe land where the next step needs one, so each step computes only one new cost
            // and keeps 0.618 of the interval.
            if (ca < cb) {
                hi = b;
                b = a;
                cb = ca;
                a = hi - phi * (hi - lo);
                ca = cost(a);
            } else {
                lo = a;
                a = b;
                ca = cb;
                b = lo + phi * (hi - lo);
                cb = cost(b);
            }
        }
        w[g] = std::exp((lo + hi) / 2);
    }
    return ClipParameters(w);
}

std::optional<MemoryParameters> MemoryFit::Fit(const std::vector<FitCard>& cards,
                                               const MemoryParameters& start,
                                               std::stop_token stop,
                                               const std::function<void(int, int)>& progress) const {
    const long long total = CountPredictions(cards);
    // With the default options, 7 later-day answers return the clipped start and 8 to 63 only the
    // first stabilities. Neither path looks at `stop`.
    if (total < options_.minimumToFit) return ClipParameters(start);
    MemoryParameters w = FitFirstStabilities(cards, start);
    if (total < options_.minimumForAll) return w;

    std::vector<const FitCard*> order;
    order.reserve(cards.size());
    for (const FitCard& card : cards)
        if (card.reviews.size() > 1) order.push_back(&card);
    std::mt19937_64 random(options_.seed);
    const int perPass = static_cast<int>(Batches(order, options_.batch).size());
    const int steps = std::max(1, perPass * options_.passes);

    // Adam, with the step shrinking along a cosine to nothing at the last one.
    MemoryParameters mean{}, square{};
    const double beta1 = 0.9, beta2 = 0.999, epsilon = 1e-8;
    // The pull in the steps below is towards the set with its first stabilities already fitted,
    // not towards `start`.
    const MemoryParameters anchor = w;
    int done = 0;
    for (int pass = 0; pass < options_.passes; ++pass) {
        std::shuffle(order.begin(), order.end(), random);
        for (const auto& batch : Batches(order, options_.batch)) {
            if (stop.stop_requested()) return std::nullopt;
            const Objective o = Evaluate(batch, w, anchor, total);
            ++done;
            const double rate = options_.learningRate * 0.5 *
                                (1 + std::cos(M_PI * (done - 1) / static_cast<double>(steps)));
            // Both averages start at zero and would be too small early on. At step 1 the mean is
            // 0.1 of the gradient and fix1 is 0.1, so the full gradient comes back; `done` must be
            // raised before this, or the divisors would be zero.
            const double fix1 = 1 - std::pow(beta1, done), fix2 = 1 - std::pow(beta2, done);
            for (int i = 0; i < kMemoryParameterCount; ++i) {
                mean[i] = beta1 * mean[i] + (1 - beta1) * o.gradient[i];
                square[i] = beta2 * square[i] + (1 - beta2) * o.gradient[i] * o.gradient[i];
                w[i] -= rate * (mean[i] / fix1) / (std::sqrt(square[i] / fix2) + epsilon);
            }
            // Clipped after every step, so the next Evaluate never sees values outside the ranges.
            w = ClipParameters(w);
            if (progress) progress(done, steps);
        }
    }
    return w;
}

std::optional<JudgedFit> MemoryFit::FitAndJudge(const std::vector<FitCard>& cards,
                                                 const MemoryParameters& baseline,
                                                 std::stop_token stop,
                                                 const std::function<void(int, int)>& progress) const {
    // Maps each fit onto half of the 1000: step 30 of 60 in the second fit reports 500 + 250 =
    // 750.
    const auto phase = [&](int first) {
        return [&progress, first](int done, int steps) {
            if (progress) progress(first + 500 * done / std::max(steps, 1), 1000);
        };
    };
    const HeldOut split = SplitInTime(cards);
    const auto onTrain = Fit(split.train, baseline, stop, phase(0));
    if (!onTrain) return std::nullopt;
    JudgedFit judged;
    judged.parameters = baseline;
    judged.baseline = ScoreMemory(split.test, baseline);
    judged.fitted = ScoreMemory(split.test, *onTrain);
    judged.answers = CountPredictions(cards);
    // A tie keeps the baseline, and so does a split without held-out predictions.
    if (judged.fitted.predictions > 0 && judged.fitted.logLoss < judged.baseline.logLoss) {
        // Starts again from the baseline. `judged.fitted` keeps the score of the training fit,
        // since this set has seen the held-out answers.
        const auto onAll = Fit(cards, baseline, stop, phase(500));
        if (!onAll) return std::nullopt;
        judged.parameters = *onAll;
        judged.replaces = true;
    }
    if (progress) progress(1000, 1000);
    return judged;
}

}  // namespace ws
