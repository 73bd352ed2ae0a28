// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/recallyardstick.h"

#include "review/fitmodel.h"

#include <array>

#include <algorithm>
#include <cmath>

namespace ws {

namespace {

// Measures how well a parameter set predicts recall. PredictRecall replays each card and pairs
// every scored answer with the recall expected just before it; Score turns those pairs into a log
// loss and a binned calibration error. SplitInTime prepares cards so that a fit can be judged on
// answers later than those it learnt from.
constexpr int kBins = 20;

// Bins grow finer towards certain recall, where most answers lie: bin k holds the predictions
// p with floor(21^p) - 1 == k.
int Bin(double p) {
    // 0.5 gives 21^0.5 = 4.58 and bin 3; 0.9 gives 15.49 and bin 14. Bin 0 reaches up to about
    // 0.23, the last starts near 0.984.
    const int k = static_cast<int>(std::floor(std::exp(p * std::log(kBins + 1.0)))) - 1;
    return std::clamp(k, 0, kBins - 1);
}

// A prediction kept off 0 and 1, so one confident miss costs a large but finite loss.
double Guarded(double p) { return std::clamp(p, 1e-7, 1 - 1e-7); }

}  // namespace

// The condition must match the one in PredictRecall and MemoryFit::Evaluate. The first review is
// left out, as no memory exists yet to predict it.
long long CountPredictions(const FitCard& card) {
    long long n = 0;
    for (size_t i = 1; i < card.reviews.size(); ++i)
        if (card.reviews[i].counts && card.reviews[i].elapsedDays > 0) ++n;
    return n;
}

long long CountPredictions(const std::vector<FitCard>& cards) {
    long long n = 0;
    for (const FitCard& card : cards) n += CountPredictions(card);
    return n;
}

HeldOut SplitInTime(const std::vector<FitCard>& cards, double share) {
    std::vector<long long> days;
    for (const FitCard& card : cards)
        for (size_t i = 1; i < card.reviews.size(); ++i)
            if (card.reviews[i].elapsedDays > 0) days.push_back(card.reviews[i].day);
    HeldOut out;
    if (days.empty()) return out;
    std::sort(days.begin(), days.end());
    // With ten later-day answers and a share of 0.8 the index is 7, and the cut is the day after
    // the eighth answer's. Cutting between days keeps one day's answers on the same side.
    const long long cut = days[static_cast<size_t>(share * (days.size() - 1))] + 1;
    for (const FitCard& card : cards) {
        FitCard train, test;
        for (const FitReview& review : card.reviews) {
            const bool later = review.day >= cut;
            // The test card keeps the whole history, with the earlier reviews uncounted: they
            // build up the memory but are not scored.
            test.reviews.push_back({review.rating, review.elapsedDays, later, review.day});
            if (!later) train.reviews.push_back({review.rating, review.elapsedDays, true, review.day});
        }
        if (!train.reviews.empty()) out.train.push_back(std::move(train));
        out.test.push_back(std::move(test));
    }
    return out;
}

std::vector<RecallPrediction> PredictRecall(const std::vector<FitCard>& cards,
                                            const MemoryParameters& w) {
    std::vector<RecallPrediction> out;
    out.reserve(CountPredictions(cards));
    for (const FitCard& card : cards) {
        if (card.reviews.empty()) continue;
        fit::Memory<double> m = fit::First(w, static_cast<int>(card.reviews[0].rating));
        for (size_t i = 1; i < card.reviews.size(); ++i) {
            const FitReview& review = card.reviews[i];
            const int g = static_cast<int>(review.rating);
            const double r = review.elapsedDays > 0
                                 ? fit::Recall(w, review.elapsedDays, m.stability)
                                 : 1.0;
            // Any rating above Again is a recall. The prediction is stored before Next takes in
            // the answer.
            if (review.counts && review.elapsedDays > 0) out.push_back({r, g > 1});
            m = fit::Next(w, m, g, review.elapsedDays, r);
        }
    }
    return out;
}

RecallScore Score(const std::vector<RecallPrediction>& predictions) {
    struct BinSum {
        double predicted = 0, recalled = 0;
        long long n = 0;
    };
    std::array<BinSum, kBins> bins{};
    double loss = 0;
    for (const RecallPrediction& prediction : predictions) {
        const double p = Guarded(prediction.recall);
        loss -= prediction.recalled ? std::log(p) : std::log(1 - p);
        BinSum& bin = bins[Bin(p)];
        bin.predicted += p;
        bin.recalled += prediction.recalled ? 1 : 0;
        ++bin.n;
    }
    RecallScore score;
    score.predictions = static_cast<long long>(predictions.size());
    if (predictions.empty()) return score;
    score.logLoss = loss / score.predictions;
    double squares = 0;
    for (const BinSum& bin : bins) {
        if (bin.n == 0) continue;
        // Mean prediction minus the share recalled: ten predictions averaging 0.9 with seven
        // recalled leave 0.2. Weighted by the count, that adds 0.4, and alone it gives sqrt(0.4 /
        // 10) = 0.2.
        const double gap = (bin.predicted - bin.recalled) / bin.n;
        squares += gap * gap * bin.n;
    }
    score.rmseBins = std::sqrt(squares / score.predictions);
    return score;
}

RecallScore ScoreMemory(const std::vector<FitCard>& cards, const MemoryParameters& w) {
    return Score(PredictRecall(cards, w));
}

}  // namespace ws
