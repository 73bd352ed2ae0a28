// SPDX-License-Identifier: GPL-3.0-or-later
// Fitting the memory model: a class of 40 made-up children (about 10,000 spelling answers each,
// a school year) fitted as one, and one child of about 2,000 answers. For each: the time and
// the peak memory of the fit (judged on the later 20 %, refitted on all where it wins) and the
// held-out log loss with the defaults and with the fitted set. Medians of 3 runs.
// Usage: bench_memoryfit [CHILDREN [ANSWERS_PER_CHILD]] | bench_memoryfit threshold
#include "review/memoryfit.h"
#include "synthlearners.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace ws;
using namespace ws::test;

namespace {

// The children of a class differ: each one's memory a little off the class's. Words are
// added 50 at a time until the child has given `answersEach` answers.
std::vector<FitCard> Class(int children, int answersEach, unsigned seed) {
    std::vector<FitCard> all;
    for (int c = 0; c < children; ++c) {
        const double k = 1 + 0.1 * ((c % 7) - 3);
        long long answers = 0;
        for (unsigned part = 0; answers < answersEach; ++part) {
            SynthLearner l{"child", Varied({{8, 1.3 * k}, {10, 0.6}, {11, 1.1}, {20, 0.3}}), 50,
                           365, seed * 1000 + c * 100 + part};
            for (FitCard& card : Cards(SimulateLearner(l))) {
                if (answers >= answersEach) break;
                answers += static_cast<long long>(card.reviews.size());
                all.push_back(std::move(card));
            }
        }
    }
    return all;
}

long long Answers(const std::vector<FitCard>& cards) {
    long long n = 0;
    for (const FitCard& card : cards) n += static_cast<long long>(card.reviews.size());
    return n;
}

long PeakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void Run(const char* what, const std::vector<FitCard>& cards) {
    std::vector<double> ms;
    JudgedFit judged;
    for (int run = 0; run < 3; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        judged = *MemoryFit().FitAndJudge(cards, DefaultMemoryParameters());
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-18s %8lld answers (%lld later-day)  fit %8.1f ms  peak %6.1f MiB  held-out log loss defaults %.4f -> fitted %.4f (%s)\n",
                what, Answers(cards), judged.answers, ms[1], PeakKiB() / 1024.0, judged.baseline.logLoss,
                judged.fitted.logLoss, judged.replaces ? "replaces the defaults" : "defaults kept");
}

// How many answers a child needs before a set of their own predicts them better: children with
// memories of their own, at each size the share whose fitted set was chosen (judged on their
// earlier answers) and the mean log loss on their later answers with the defaults and with
// what was chosen.
void Threshold() {
    std::printf("answers  children  fitted chosen  later log loss defaults -> chosen\n");
    for (int answers : {100, 200, 400, 800, 1600}) {
        int wins = 0, children = 24;
        double before = 0, after = 0;
        for (int c = 0; c < children; ++c) {
            // Children who forget faster than the adults the defaults were fitted to, each in
            // their own way.
            const double k = 0.55 + 0.3 * (c % 6) / 5.0;
            std::vector<FitCard> cards;
            long long n = 0;
            for (unsigned part = 0; n < answers; ++part) {
                SynthLearner l{"child", Varied({{8, 1.872 * k}, {10, 0.5 + 0.1 * (c % 4)},
                                                 {20, 0.2 + 0.2 * ((c / 6) % 4) / 3.0}}), 25,
                               365, 50000u + c * 100 + part};
                for (FitCard& card : Cards(SimulateLearner(l))) {
                    if (n >= answers) break;
                    n += static_cast<long long>(card.reviews.size());
                    cards.push_back(std::move(card));
                }
            }
            // The choice made on the earlier 80 %, scored on answers it never saw.
            const HeldOut future = SplitInTime(cards);
            const JudgedFit j = *MemoryFit().FitAndJudge(future.train, DefaultMemoryParameters());
            wins += j.replaces ? 1 : 0;
            before += ScoreMemory(future.test, DefaultMemoryParameters()).logLoss;
            after += ScoreMemory(future.test, j.parameters).logLoss;
        }
        std::printf("%7d  %8d  %13d  %.4f -> %.4f\n", answers, children, wins, before / children,
                    after / children);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "threshold") {
        Threshold();
        return 0;
    }
    const int children = argc > 1 ? std::atoi(argv[1]) : 40;
    const int each = argc > 2 ? std::atoi(argv[2]) : 10000;
    Run("one child", Class(1, 2000, 900));
    char what[64];
    std::snprintf(what, sizeof what, "a class of %d", children);
    Run(what, Class(children, each, 100));
    return 0;
}
