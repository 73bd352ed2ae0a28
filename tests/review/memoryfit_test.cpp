// SPDX-License-Identifier: GPL-3.0-or-later
// The memory fit: its gradient against finite differences, its rules for few answers, and, on
// made-up learners with known parameters, its fitted set against the reference optimizer
// (fsrs-rs, tests/js/fsrsfit.mjs): the log loss on the later 20 % of each learner's answers
// within 1 % of the reference's, and its predictions those of the reference's own scoring.

#include "progress/answerlog.h"
#include "progress/progressstore.h"
#include "progress/reviewreads.h"
#include "references.h"
#include "review/backgroundfit.h"
#include "review/memoryfit.h"
#include "review/spellinglog.h"
#include "synthlearners.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimeZone>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace ws::test {
namespace {

// Tests the parameter fit from the inside out: its gradient, its behaviour on few answers, on a
// stop request and on a background thread, then its fitted sets against an optimizer run under
// Node. Simulated learners supply the answers as FitCards. For the comparison, SetUpTestSuite does
// the costly work once: it splits each learner's answers in time, fits on the earlier part, hands
// the learners to the script in one JSON file and keeps the parsed reply. The AgainstTheReference
// tests read that shared state, and a reason left in why_ diverts them in SetUp before they touch
// it.
std::vector<FitCard> SmallLog() {
    SynthLearner l{"Small", Varied({{8, 1.4}, {20, 0.3}}), 40, 120, 7};
    return Cards(SimulateLearner(l));
}

TEST(MemoryFit, GradientMatchesFiniteDifferences) {
    const std::vector<FitCard> cards = SmallLog();
    // Evaluate takes pointers, so `cards` has to outlive `all` and must not grow or be reassigned
    // while they are in use.
    std::vector<const FitCard*> all;
    for (const FitCard& c : cards) all.push_back(&c);
    // Away from every range's edge, so no clamp holds.
    MemoryParameters w = Varied({{0, 0.5}, {1, 1.5}, {2, 3.0}, {3, 9.0}, {7, 0.05}, {9, 0.3},
                                 {14, 1.2}, {17, 0.6}, {18, 0.3}, {19, 0.1}, {20, 0.25}});
    const MemoryParameters anchor = DefaultMemoryParameters();
    const MemoryFit fit;
    const auto at = fit.Evaluate(all, w, anchor, 1000);
    ASSERT_GT(at.predictions, 100);
    for (int i = 0; i < kMemoryParameterCount; ++i) {
        // The step grows with the parameter, so a large one is still moved by a meaningful
        // relative amount: w = 9 gives h = 9e-6, while a value at or below 1 gives 1e-6.
        const double h = 1e-6 * std::max(1.0, std::abs(w[i]));
        MemoryParameters up = w, down = w;
        up[i] += h;
        down[i] -= h;
        // A central difference: the errors of first order in h cancel between the two sides, which
        // a one-sided difference would keep. Each Evaluate gets the same cards, anchor and last
        // argument, so w[i] is the sole thing that changes.
        const double numeric =
            (fit.Evaluate(all, up, anchor, 1000).value - fit.Evaluate(all, down, anchor, 1000).value) /
            (2 * h);
        // The tolerance has an absolute and a relative part: a slope of 0.5 may be off by 6e-5,
        // and a slope near zero still has 1e-5 of room for rounding.
        EXPECT_NEAR(at.gradient[i], numeric, 1e-5 + 1e-4 * std::abs(numeric)) << "w" << i;
    }
}

TEST(MemoryFit, FewAnswersKeepTheStartOrMoveOnlyTheFirstStabilities) {
    const MemoryParameters start = DefaultMemoryParameters();
    const MemoryFit fit;
    // Three words answered twice: too few to learn from.
    std::vector<FitCard> few(3, FitCard{{{Rating::Good, 0, true}, {Rating::Again, 3, true}}});
    // Exact equality is meant: with too little to learn from, the start comes back untouched, not
    // merely close. The result is dereferenced unchecked because no stop token is passed here, and
    // a stop is what leaves it empty.
    EXPECT_EQ(*fit.Fit(few, start), start);

    // The same answers as above, thirty cards in place of three, so the number of words is what
    // changes the outcome.
    std::vector<FitCard> some(30, FitCard{{{Rating::Good, 0, true}, {Rating::Again, 3, true}}});
    const MemoryParameters w = *fit.Fit(some, start);
    // w[2] is the stability after a first answer of Good. Each card is forgotten on day 3, so the
    // fit has to shorten it.
    EXPECT_LT(w[2], start[2]) << "every Good first answer forgotten three days later";
    // Indexes 0 to 3 are the four first stabilities, one for each rating, and are free to move.
    // From 4 on, each value must equal the start exactly.
    for (int i = 4; i < kMemoryParameterCount; ++i) EXPECT_EQ(w[i], start[i]) << "w" << i;
}

TEST(MemoryFit, StopsWhenAskedAndReportsItsSteps) {
    SynthLearner l{"Stop", DefaultMemoryParameters(), 300, 200, 3};
    const std::vector<FitCard> cards = SplitInTime(Cards(SimulateLearner(l))).train;
    std::stop_source stop;
    int seen = 0, total = 0;
    // The stop is requested from inside the progress callback, so it arrives at a known step. A
    // further report after step 2 would overwrite `seen`, which is how the check below notices a
    // fit that carries on.
    const auto w = MemoryFit().Fit(cards, DefaultMemoryParameters(), stop.get_token(),
                                   [&](int done, int steps) {
                                       seen = done;
                                       total = steps;
                                       if (done == 2) stop.request_stop();
                                   });
    EXPECT_FALSE(w.has_value());
    EXPECT_EQ(seen, 2);
    // More than two steps were planned, so the empty result comes from the stop and not from a fit
    // that had already ended.
    EXPECT_GT(total, 2);
}

TEST(MemoryFit, ReplacesTheBaselineOnlyWhereItPredictsTheLaterAnswersBetter) {
    // A learner who forgets faster than the defaults gains; one who follows the defaults
    // closely may not, and then keeps them.
    struct Row {
        // `gains` marks a learner whose fit must win. False demands nothing either way, since a
        // fit to a follower of the defaults may come out slightly better or slightly worse on the
        // later answers.
        SynthLearner learner;
        bool gains;
    } rows[] = {
        {{"ForgetsFast", Varied({{8, 1.1}, {10, 0.5}, {20, 0.35}}), 400, 240, 21}, true},
        {{"FollowsTheDefaults", DefaultMemoryParameters(), 150, 240, 22}, false},
    };
    for (const Row& row : rows) {
        const auto judged = MemoryFit().FitAndJudge(Cards(SimulateLearner(row.learner)),
                                                    DefaultMemoryParameters());
        ASSERT_TRUE(judged) << row.learner.name;
        // Enough held-out predictions that the comparison of the two log losses rests on more than
        // a handful of answers.
        EXPECT_GT(judged->fitted.predictions, 50) << row.learner.name;
        // Strictly lower: on a tie the baseline stays. The two checks that follow tie `parameters`
        // to this verdict, so a caller can use them without looking at `replaces`.
        EXPECT_EQ(judged->replaces, judged->fitted.logLoss < judged->baseline.logLoss);
        if (row.gains) EXPECT_TRUE(judged->replaces) << row.learner.name;
        if (!judged->replaces) EXPECT_EQ(judged->parameters, DefaultMemoryParameters());
        else EXPECT_NE(judged->parameters, DefaultMemoryParameters());
    }
}

TEST(BackgroundFit, GivesTheFitOnItsOwnThreadOrNothingOnceStopped) {
    SynthLearner l{"Class", Varied({{8, 1.2}, {20, 0.3}}), 600, 300, 31};
    const std::vector<FitCard> cards = Cards(SimulateLearner(l));
    {
        BackgroundFit fit(cards, DefaultMemoryParameters());
        // Take hands over the finished result, and by then progress stands at its full value of
        // 1000.
        const auto judged = fit.Take();
        ASSERT_TRUE(judged);
        EXPECT_EQ(fit.progress(), 1000);
        EXPECT_EQ(judged->parameters, MemoryFit().FitAndJudge(cards, DefaultMemoryParameters())->parameters)
            << "the same fit as on the caller's thread";
    }
    {
        FitOptions slow;
        // Far more passes than the fit could finish at once, so Stop reaches it while it is still
        // working. After Take has come back empty, done() must still be true, or a caller polling
        // it would wait for ever.
        slow.passes = 1000;
        BackgroundFit fit(cards, DefaultMemoryParameters(), slow);
        fit.Stop();
        EXPECT_FALSE(fit.Take());
        EXPECT_TRUE(fit.done());
    }
    {
        FitOptions slow;
        slow.passes = 1000;
        BackgroundFit going(cards, DefaultMemoryParameters(), slow);
    }  // gone while fitting: stops, and its thread is waited for
}

// The reference's items: each later-day answer that counts, with the answers before it, in
// the order they were given (the reference weighs later items more), and for each the index
// of its prediction in PredictRecall's order.
struct ReferenceItems {
    QJsonArray items;
    std::vector<size_t> prediction;
};

// Flattens the cards into one list sorted by day. A first answer makes no item, having nothing
// before it to predict from, and neither does a same-day one, but both stay in the history of
// later items. Example: card A answered on days 0 and 5, card B on days 0 and 2. Their predictions
// are numbered 0 and 1 in card order, the sort puts B first, and `prediction` becomes {1, 0}.
ReferenceItems InTimeOrder(const std::vector<FitCard>& cards) {
    struct Item {
        long long day;
        size_t card, review, prediction;
    };
    std::vector<Item> order;
    for (size_t c = 0; c < cards.size(); ++c)
        for (size_t i = 1; i < cards[c].reviews.size(); ++i)
            if (cards[c].reviews[i].counts && cards[c].reviews[i].elapsedDays > 0)
                order.push_back({cards[c].reviews[i].day, c, i, order.size()});
    // Stable, so answers of the same day keep their card order and the list is the same on each
    // run.
    std::stable_sort(order.begin(), order.end(),
                     [](const Item& a, const Item& b) { return a.day < b.day; });
    ReferenceItems out;
    for (const Item& it : order) {
        QJsonArray item;
        // Runs up to and including the review itself: the last pair holds the rating to be
        // predicted, the ones before it the history. Each pair is the rating and the days since
        // the answer before.
        for (size_t j = 0; j <= it.review; ++j)
            item.append(QJsonArray{static_cast<int>(cards[it.card].reviews[j].rating),
                                   cards[it.card].reviews[j].elapsedDays});
        out.items.append(item);
        out.prediction.push_back(it.prediction);
    }
    return out;
}

// The reference's own log loss: item k of n weighs 0.25 + 0.75 (k / (n - 1))^3.
double WeightedLogLoss(const std::vector<RecallPrediction>& predictions,
                       const std::vector<size_t>& order) {
    const double n = static_cast<double>(order.size());
    double loss = 0, weights = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        const RecallPrediction& p = predictions[order[k]];
        const double w = 0.25 + 0.75 * std::pow(k / (n - 1), 3);
        // The cost is that of the probability given to what happened: with a recall of 0.9, a
        // remembered word adds about 0.105 and a forgotten one about 2.303, each times its weight.
        loss -= w * std::log(p.recalled ? p.recall : 1 - p.recall);
        weights += w;
    }
    return loss / weights;
}

QJsonArray Json(const MemoryParameters& w) {
    QJsonArray a;
    for (double x : w) a.append(x);
    return a;
}

// A made-up learner's answers written to a progress store as dictation answers and read back
// as the program reads them, so the whole way from the store to the fit is what is compared.
std::vector<FitCard> ThroughAStore(const SynthLearner& learner, const QString& path) {
    {
        ProgressStore store(path);
        if (!store.Open()) return {};
        ProgressRound round{{Activity::Dictation, 1, 1, 10}, {}};
        const QDateTime start(QDate(2026, 1, 1), QTime(12, 0), QTimeZone::utc());
        const std::vector<SynthWord> words = SimulateLearner(learner);
        for (size_t w = 0; w < words.size(); ++w) {
            int sameDay = 0;
            for (size_t i = 0; i < words[w].answers.size(); ++i) {
                const auto& [day, rating] = words[w].answers[i];
                // Counts the answers already given to this word on the same day and starts again
                // at 0 when the day changes.
                sameDay = i > 0 && words[w].answers[i - 1].first == day ? sameDay + 1 : 0;
                Answer a;
                a.english = QStringLiteral("word%1").arg(w);
                a.chinese = QStringLiteral("词");
                // Inverts the grading of spelling answers. Good and Easy both become RightFirst,
                // so an Easy could not be told from a Good after the round trip.
                a.outcome = rating == Rating::Again  ? Outcome::Missed
                            : rating == Rating::Hard ? Outcome::RightSecond
                                                     : Outcome::RightFirst;
                // The extra minutes keep retries of one word in order. Word 31, third answer on
                // day 4: 2 + 31 % 30 = 3 minutes, so 12:03 on 5 January. Starting from noon leaves
                // room for the minutes without crossing midnight.
                a.time = start.addDays(day).addSecs(60 * (sameDay + static_cast<int>(w % 30)));
                if (!store.log().Record(round, a)) return {};
            }
        }
    }
    ProgressStore store(path);
    if (!store.OpenReadOnly()) return {};
    // The same zone the times were written in. Another zone could move an answer to a different
    // calendar day and change the elapsed days.
    LocalDays days(QTimeZone::utc());
    SpellingLogs logs;
    store.review().EachWordAnswer([&](const WordAnswer& a) { logs.Add(a, days); });
    return logs.logs().empty() ? std::vector<FitCard>{} : logs.logs().front().cards;
}

// One learner's run, kept for the tests. `fitted` comes from split.train alone, and `testOrder`
// holds indexes into what PredictRecall returns for split.test, so it is valid for that split and
// no other.
struct Learned {
    SynthLearner learner;
    HeldOut split;
    MemoryParameters fitted;
    std::vector<size_t> testOrder;
};

class AgainstTheReference : public ::testing::Test {
protected:
    // The name is the key under which the script's results are looked up, so each must be unique.
    // Two carry meaning beyond that: "ThroughAStore" chooses the way through a database, and
    // "FollowsTheDefaults" has to stay first for the last test.
    static std::vector<SynthLearner> Learners() {
        const MemoryParameters d = DefaultMemoryParameters();
        return {
            {"FollowsTheDefaults", d, 400, 240, 11},
            {"ForgetsFast", Varied({{8, 1.1}, {10, 0.5}, {20, 0.35}}), 400, 240, 12},
            {"RemembersLong", Varied({{8, 2.4}, {9, 0.1}, {11, 2.2}}), 400, 240, 13},
            {"ShakyFirstDays", Varied({{0, 0.08}, {1, 0.5}, {2, 0.9}, {4, 7.5}}), 400, 240, 14},
            {"LapsesHurt", Varied({{11, 0.6}, {13, 0.15}, {14, 2.5}}), 400, 240, 15},
            {"SmallClass", Varied({{8, 1.5}, {20, 0.25}}), 120, 200, 16},
            {"ThroughAStore", Varied({{8, 1.2}, {10, 0.6}, {20, 0.3}}), 300, 240, 17},
        };
    }

    // GoogleTest runs this once before the suite's first test. Each early return leaves its reason
    // in why_, with learned_ possibly half filled and reference_ empty.
    static void SetUpTestSuite() {
        if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty()) {
            why_ = "node is not installed (scripts/deps.sh installs it)";
            return;
        }
        if (!QFile::exists(QStringLiteral(
                WS_SOURCE_DIR "/tests/js/node_modules/@open-spaced-repetition/binding/package.json"))) {
            why_ = "the reference optimizer is not installed (scripts/deps.sh runs npm ci in tests/js)";
            return;
        }
        QJsonArray input;
        QTemporaryDir stores;
        for (const SynthLearner& l : Learners()) {
            const std::vector<FitCard> cards =
                l.name == "ThroughAStore" ? ThroughAStore(l, stores.filePath("progress.sqlite"))
                                          : Cards(SimulateLearner(l));
            if (cards.empty()) {
                why_ = "no answers made for " + l.name;
                return;
            }
            Learned run{l, SplitInTime(cards), {}, {}};
            run.fitted = *MemoryFit().Fit(run.split.train, DefaultMemoryParameters());
            const ReferenceItems test = InTimeOrder(run.split.test);
            run.testOrder = test.prediction;
            // `sets` goes out as the defaults, then our fit. The first two entries of the returned
            // `scores` are read in that same order.
            input.append(QJsonObject{{"name", QString::fromStdString(l.name)},
                                     {"train", InTimeOrder(run.split.train).items},
                                     {"test", test.items},
                                     {"sets", QJsonArray{Json(DefaultMemoryParameters()),
                                                         Json(run.fitted)}}});
            learned_.push_back(run);
        }
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("learners.json")));
        if (!file.open(QIODevice::WriteOnly)) {
            why_ = "cannot write the reference's input";
            return;
        }
        file.write(QJsonDocument(QJsonObject{{"learners", input}}).toJson(QJsonDocument::Compact));
        // Closing flushes the buffered bytes, so node finds the complete file. `dir` lives to the
        // end of the function and so outlasts the script.
        file.close();
        QProcess node;
        node.start(QStringLiteral("node"),
                   {QStringLiteral(WS_SOURCE_DIR "/tests/js/fsrsfit.mjs"), file.fileName()});
        // Waits at most five minutes for the fits of the whole set of learners. A timeout and a
        // nonzero exit code end the same way, with the script's error output as the reason.
        if (!node.waitForFinished(300000) || node.exitCode() != 0) {
            why_ = "the reference optimizer failed: " + node.readAllStandardError().toStdString();
            return;
        }
        reference_ = QJsonDocument::fromJson(node.readAllStandardOutput()).object();
    }

    void SetUp() override {
        if (!why_.empty()) return MissingReference(why_);
        // Without this check an empty learned_ would let the loops below pass with nothing
        // compared.
        ASSERT_EQ(learned_.size(), Learners().size());
    }

    static MemoryParameters Parameters(const QJsonArray& a) {
        MemoryParameters w{};
        // An element absent from the array reads as 0 and raises no error.
        for (int i = 0; i < kMemoryParameterCount; ++i) w[i] = a[i].toDouble();
        return w;
    }

    static inline std::string why_;
    static inline std::vector<Learned> learned_;
    static inline QJsonObject reference_;
};

TEST_F(AgainstTheReference, HeldOutLogLossWithinOnePercent) {
    for (const Learned& run : learned_) {
        const QJsonObject ref = reference_[QString::fromStdString(run.learner.name)].toObject();
        ASSERT_FALSE(ref.isEmpty()) << run.learner.name;
        const MemoryParameters theirs = Parameters(ref["fitted"].toArray());
        // Both parameter sets go through our own ScoreMemory on the same held-out answers, so a
        // difference comes from the fits and not from two ways of scoring.
        const RecallScore ours = ScoreMemory(run.split.test, run.fitted);
        const RecallScore reference = ScoreMemory(run.split.test, theirs);
        const RecallScore defaults = ScoreMemory(run.split.test, DefaultMemoryParameters());
        std::printf("%-20s held out %lld: defaults %.4f  ours %.4f  reference %.4f  (RMSE %.4f / %.4f)\n",
                    run.learner.name.c_str(), ours.predictions, defaults.logLoss, ours.logLoss,
                    reference.logLoss, ours.rmseBins, reference.rmseBins);
        // One-sided: a reference loss of 0.3000 allows ours up to 0.3030, and a lower one passes
        // however far below it lies.
        EXPECT_LE(ours.logLoss, reference.logLoss * 1.01) << run.learner.name;
    }
}

// The same predictions as the reference's model, answer by answer: its log loss, which weighs
// later answers more, comes out of ours. (Its RMSE bins answers by their history, not by the
// predicted recall the report's calibration is about, so that measure is ours alone.)
TEST_F(AgainstTheReference, PredictsAsTheReferenceDoes) {
    for (const Learned& run : learned_) {
        const QJsonArray scores =
            reference_[QString::fromStdString(run.learner.name)].toObject()["scores"].toArray();
        ASSERT_EQ(scores.size(), 3);
        const MemoryParameters sets[] = {DefaultMemoryParameters(), run.fitted};
        for (int k = 0; k < 2; ++k) {
            // PredictRecall answers in card order while the weights depend on time, so testOrder
            // has to come from this same test split.
            const double ours = WeightedLogLoss(PredictRecall(run.split.test, sets[k]), run.testOrder);
            // The reference computes in single precision.
            EXPECT_NEAR(ours, scores[k].toObject()["logLoss"].toDouble(), 1e-5)
                << run.learner.name << " set " << k;
        }
    }
}

TEST_F(AgainstTheReference, ALearnerOfTheDefaultsKeepsThem) {
    const Learned& run = learned_.front();
    ASSERT_EQ(run.learner.name, "FollowsTheDefaults");
    const double defaults = ScoreMemory(run.split.test, DefaultMemoryParameters()).logLoss;
    // Learning from answers that follow the defaults may cost at most 1 % of held-out log loss.
    // The loop below also limits the drift of each parameter to a fifth of its allowed range: for
    // a range 5 wide, at most 1.
    EXPECT_LE(ScoreMemory(run.split.test, run.fitted).logLoss, defaults * 1.01);
    const auto& ranges = MemoryParameterRanges();
    for (int i = 0; i < kMemoryParameterCount; ++i)
        EXPECT_LE(std::abs(run.fitted[i] - DefaultMemoryParameters()[i]),
                  0.2 * (ranges[i].high - ranges[i].low)) << "w" << i;
}

}  // namespace
}  // namespace ws::test
