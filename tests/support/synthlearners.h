// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Made-up learners whose memory follows known parameters: words first met over some weeks,
// asked again when the program's default scheduler says (a child often comes a few days
// late, now and then twice a day), each answer recalled with the chance the learner's own
// memory gives.

#include "review/fitmodel.h"
#include "review/fsrs.h"
#include "review/recallyardstick.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace ws::test {

struct SynthLearner {
    std::string name;
    MemoryParameters truth;
    int words = 200;
    int days = 180;  // the span answered in
    unsigned seed = 1;
};

// One word's answers: the day of each and its rating.
struct SynthWord {
    std::vector<std::pair<int, Rating>> answers;
};

inline std::vector<SynthWord> SimulateLearner(const SynthLearner& learner) {
    std::mt19937 random(learner.seed);
    std::uniform_real_distribution<double> u(0, 1);
    const fit::Weights<double>& truth = learner.truth;
    std::vector<SynthWord> words(learner.words);
    for (SynthWord& word : words) {
        int day = static_cast<int>(u(random) * learner.days * 0.6);
        const double first = u(random);
        const Rating firstRating = first < 0.3 ? Rating::Again : first < 0.45 ? Rating::Hard : Rating::Good;
        fit::Memory<double> memory = fit::First(truth, static_cast<int>(firstRating));
        ReviewStep scheduled = NextReview(std::nullopt, firstRating, 0);
        word.answers.push_back({day, firstRating});
        int last = day;
        for (;;) {
            int next = last + scheduled.scheduledDays;
            if (u(random) < 0.3) next += 1 + static_cast<int>(u(random) * 5);
            const bool sameDay = u(random) < 0.08;
            if (sameDay) next = last;
            if (next > learner.days) break;
            const int elapsed = next - last;
            const double r = elapsed > 0 ? fit::Recall(truth, elapsed, memory.stability) : 0.95;
            const bool recalled = u(random) < r;
            const Rating rating = !recalled ? Rating::Again : u(random) < 0.15 ? Rating::Hard : Rating::Good;
            memory = fit::Next(truth, memory, static_cast<int>(rating), elapsed, r);
            scheduled = NextReview(scheduled.state, rating, elapsed);
            word.answers.push_back({next, rating});
            last = next;
        }
    }
    return words;
}

// Each word's answers as the fit takes them.
inline std::vector<FitCard> Cards(const std::vector<SynthWord>& words) {
    std::vector<FitCard> cards;
    for (const SynthWord& w : words) {
        FitCard card;
        for (size_t i = 0; i < w.answers.size(); ++i)
            card.reviews.push_back({w.answers[i].second,
                                    i == 0 ? 0 : w.answers[i].first - w.answers[i - 1].first, true,
                                    w.answers[i].first});
        cards.push_back(std::move(card));
    }
    return cards;
}

// A made-up learner's truth: the defaults with some parameters changed.
inline MemoryParameters Varied(std::initializer_list<std::pair<int, double>> changes) {
    MemoryParameters w = DefaultMemoryParameters();
    for (const auto& [i, v] : changes) w[i] = v;
    return w;
}

}  // namespace ws::test
