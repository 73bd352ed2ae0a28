// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How well a parameter set predicts a learner: each word's answers replayed in time order, the
// memory's chance of recall before every later-day answer that counts against whether it was
// recalled. Two measures, those the FSRS benchmark uses: log loss, and the RMSE over bins of
// predicted recall (the calibration a child would notice: words asked too early or too late).

#include "review/fsrs.h"
#include "review/memoryparameters.h"

#include <vector>

namespace ws {

struct FitReview {
    Rating rating = Rating::Good;
    int elapsedDays = 0;  // whole calendar days since the word's answer before; 0 for its first
    bool counts = true;   // scored (a later-day answer in the period being judged)
    long long day = 0;    // the local calendar day it was given on
};

// One word of one learner: its answers in time order.
struct FitCard {
    std::vector<FitReview> reviews;
};

struct RecallScore {
    double logLoss = 0;
    double rmseBins = 0;
    long long predictions = 0;  // the later-day answers that counted
};

struct RecallPrediction {
    double recall = 0;  // the chance the memory gave
    bool recalled = false;
};

// Every later-day answer that counts, card by card and in order within a card.
std::vector<RecallPrediction> PredictRecall(const std::vector<FitCard>& cards,
                                            const MemoryParameters& w);

RecallScore Score(const std::vector<RecallPrediction>& predictions);
// An empty score (no predictions) when no answer counts.
RecallScore ScoreMemory(const std::vector<FitCard>& cards, const MemoryParameters& w);

// The answers split in time: those before the day by which `share` of the later-day answers
// were given to learn from, and every answer with those from that day on counting, to judge.
struct HeldOut {
    std::vector<FitCard> train, test;
};
HeldOut SplitInTime(const std::vector<FitCard>& cards, double share = 0.8);

// The number of answers a fit could learn from: the later-day ones that count.
long long CountPredictions(const FitCard& card);
long long CountPredictions(const std::vector<FitCard>& cards);

}  // namespace ws
