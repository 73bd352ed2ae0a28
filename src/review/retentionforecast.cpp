// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/retentionforecast.h"

#include "review/fitmodel.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace ws {

// Replays past answers into one memory per word, then simulates the reviews that follow for each
// retention asked about. IntervalFor inverts the forgetting curve to get the gap before the next
// review, and ForecastReviews uses it to step from one due day to the next. The factor is chosen
// so that the interval equals the stability at retention 0.9: with w[20] at 0.5, a stability of 10
// gives 10 days at 0.9 and about 24 at 0.8.
int IntervalFor(const MemoryParameters& w, double stability, double retention) {
    const double decay = -w[20];
    const double factor = std::exp(std::log(0.9) / decay) - 1;
    const double days = stability / factor * (std::pow(retention, 1 / decay) - 1);
    return static_cast<int>(std::clamp(std::round(days), 1.0, 36500.0));
}

std::vector<RetentionLoad> ForecastReviews(const std::vector<std::vector<FitCard>>& children,
                                           const MemoryParameters& w, long long today,
                                           const std::vector<double>& retentions,
                                           ForecastOptions options) {
    // Each word's memory after its last answer, and that answer's day.
    struct Word {
        fit::Memory<double> memory;
        long long lastDay;
    };
    std::vector<Word> words;
    for (const auto& child : children) {
        for (const FitCard& card : child) {
            if (card.reviews.empty()) continue;
            fit::Memory<double> m = fit::First(w, static_cast<int>(card.reviews[0].rating));
            for (size_t i = 1; i < card.reviews.size(); ++i) {
                const FitReview& r = card.reviews[i];
                // A repeat on the same day counts as fully remembered, so the curve is asked only
                // when at least one day has passed.
                const double recall =
                    r.elapsedDays > 0 ? fit::Recall(w, r.elapsedDays, m.stability) : 1.0;
                m = fit::Next(w, m, static_cast<int>(r.rating), r.elapsedDays, recall);
            }
            words.push_back({m, card.reviews.back().day});
        }
    }
    const double childCount = std::max<size_t>(children.size(), 1);
    std::vector<RetentionLoad> out;
    for (double retention : retentions) {
        // Seeding again for each retention makes its result independent of the other retentions in
        // the list.
        std::mt19937_64 random(options.seed);
        std::uniform_real_distribution<double> u(0, 1);
        double reviews = 0, firstWeek = 0;
        for (int run = 0; run < options.runs; ++run) {
            for (const Word& word : words) {
                fit::Memory<double> m = word.memory;
                long long last = word.lastDay;
                long long due = std::max(today, last + IntervalFor(w, m.stability, retention));
                // Each interval is at least one day, so due always advances and the loop ends.
                while (due < today + options.days) {
                    reviews += 1;
                    if (due < today + 7) firstWeek += 1;
                    const int elapsed = static_cast<int>(due - last);
                    const double recall = fit::Recall(w, elapsed, m.stability);
                    const int g = u(random) < recall ? 3 : 1;
                    m = fit::Next(w, m, g, elapsed, recall);
                    last = due;
                    due = last + IntervalFor(w, m.stability, retention);
                }
            }
        }
        // Children without answers still count in the average: 2400 reviews for 2 children over 20
        // runs of 30 days make 2400 / 40 / 30 = 2 a day.
        const double perChildRun = childCount * options.runs;
        out.push_back({retention, reviews / perChildRun / options.days,
                       firstWeek / perChildRun / std::min(options.days, 7)});
    }
    return out;
}

}  // namespace ws
