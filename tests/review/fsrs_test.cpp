// SPDX-License-Identifier: GPL-3.0-or-later
// The scheduler against ts-fsrs, the model's reference implementation (tests/js/fsrs.mjs):
// every review of every log must give the same stability and difficulty and the same
// interval. The logs are given as local wall-clock times in a zone with summer time; the
// reference, which counts UTC calendar days, gets the same wall-clock times as UTC.

#include "review/learnerwords.h"
#include "review/localdays.h"
#include "review/wordmemory.h"

#include "references.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace ws::test {
namespace {

// Replays review logs through WordMemory and holds the results against those of a node process.
// Hand-written and seeded logs go to node as one JSON batch, and the answer is kept by log name.
// Each log is then added review by review, with LocalDays giving the day of each instant, and
// compared after every step. A further test mixes the answers of several words, lets LearnerWords
// split them into spelling and recognition memories, and compares their final states. The last
// test checks the retrievability formula without node.
struct Review {
    QString wall;  // local "yyyy-MM-ddTHH:mm"
    Rating rating;
};

// The name is both the test's suffix and the key of the log in the reference's JSON, so it must be
// unique and made of letters and digits.
struct Log {
    std::string name;
    std::vector<Review> reviews;
};

// GoogleTest finds this by the argument's namespace, so it must stay beside Log; a failing row
// then prints its name instead of raw bytes.
void PrintTo(const Log& log, std::ostream* os) { *os << log.name; }

constexpr Rating A = Rating::Again, H = Rating::Hard, G = Rating::Good, E = Rating::Easy;

// Reviews in each log run forward in time. The edge cases turn on the calendar day, not on elapsed
// hours: 2026-03-07 23:30 to 2026-03-08 03:30 is only three real hours, as the clocks go forward
// that night, and both instants share a UTC date, yet a day must be counted. The time 2026-11-01
// 01:30 occurs twice, but on the same local date either way.
std::vector<Log> HandLogs() {
    return {
        {"FirstAgain", {{"2026-01-05T08:00", A}}},
        {"FirstHard", {{"2026-01-05T08:00", H}}},
        {"FirstGood", {{"2026-01-05T08:00", G}}},
        {"FirstEasy", {{"2026-01-05T08:00", E}}},
        {"GoodOnTime", {{"2026-01-05T08:00", G}, {"2026-01-07T08:00", G}, {"2026-01-18T08:00", G},
                        {"2026-02-25T08:00", G}, {"2026-06-20T08:00", G}}},
        {"LapseAfterARun", {{"2026-01-05T08:00", G}, {"2026-01-08T08:00", G}, {"2026-01-20T08:00", G},
                            {"2026-03-01T08:00", A}, {"2026-03-02T08:00", G}, {"2026-03-06T08:00", H}}},
        {"RepeatedLapses", {{"2026-01-05T08:00", A}, {"2026-01-06T08:00", A}, {"2026-01-07T08:00", A},
                            {"2026-01-09T08:00", H}, {"2026-01-12T08:00", A}}},
        {"SameDayRepeats", {{"2026-01-05T08:00", A}, {"2026-01-05T08:05", A}, {"2026-01-05T12:00", H},
                            {"2026-01-05T19:30", G}, {"2026-01-05T19:31", E}, {"2026-01-06T07:00", G}}},
        {"SameDayAfterAReview", {{"2026-01-05T08:00", G}, {"2026-01-20T08:00", G}, {"2026-01-20T09:00", A},
                                 {"2026-01-20T21:00", G}}},
        {"MidnightIsANewDay", {{"2026-01-05T23:50", G}, {"2026-01-06T00:10", G}, {"2026-01-06T23:59", A},
                               {"2026-01-07T00:00", G}}},
        {"AcrossSummerTime", {{"2026-03-07T23:30", G}, {"2026-03-08T03:30", H}, {"2026-03-09T00:30", G},
                              {"2026-11-01T01:30", G}, {"2026-11-02T00:15", A}}},
        {"LongGaps", {{"2026-01-05T08:00", G}, {"2028-01-05T08:00", G}, {"2038-01-05T08:00", A},
                      {"2038-01-06T08:00", G}}},
        {"UpToTheLongestInterval", {{"2026-01-05T08:00", E}, {"2026-02-05T08:00", E}, {"2027-02-05T08:00", E},
                                    {"2030-02-05T08:00", E}, {"2040-02-05T08:00", E}, {"2070-02-05T08:00", E},
                                    {"2140-02-05T08:00", G}}},
        {"EveryRatingInTurn", {{"2026-01-05T08:00", H}, {"2026-01-06T08:00", G}, {"2026-01-09T08:00", E},
                               {"2026-01-30T08:00", A}, {"2026-01-31T08:00", H}, {"2026-02-03T08:00", G}}},
    };
}

// Seeded, so a failing row names the same log every run.
std::vector<Log> GeneratedLogs() {
    std::mt19937 random(20261219);
    // Days between reviews. 0 and 1 stand twice, so each is drawn twice as often as any longer
    // gap.
    const int gaps[] = {0, 0, 1, 1, 2, 3, 5, 8, 13, 30, 60, 180, 400, 1500};
    std::vector<Log> logs;
    for (int n = 0; n < 24; ++n) {
        Log log{"Generated" + std::to_string(n), {}};
        QDateTime at(QDate(2026, 1, 1).addDays(random() % 365), QTime(7 + random() % 14, random() % 60));
        const int count = 3 + static_cast<int>(random() % 14);
        for (int i = 0; i < count; ++i) {
            // The cast draws 1 to 4, so it counts on the ratings being numbered from 1.
            log.reviews.push_back({at.toString(QStringLiteral("yyyy-MM-ddTHH:mm")),
                                   static_cast<Rating>(1 + random() % 4)});
            // Adds 0 to 599 minutes to the gap, so a gap of 0 may stay on the day or cross
            // midnight: 20:59 plus 599 minutes is 06:58 the next morning.
            at = at.addDays(gaps[random() % std::size(gaps)]).addSecs(60 * (random() % 600));
        }
        logs.push_back(std::move(log));
    }
    return logs;
}

// Called twice, for the test parameters and for the reference's batch. The two lists are matched
// by name alone, so both calls must build identical logs.
std::vector<Log> AllLogs() {
    std::vector<Log> logs = HandLogs();
    for (Log& l : GeneratedLogs()) logs.push_back(std::move(l));
    return logs;
}

// The instants and the LocalDays that dates them must use the same zone: 23:50 on 5 January here
// is already 04:50 on the 6th in UTC.
const QTimeZone& Zone() {
    static const QTimeZone zone("America/New_York");
    return zone;
}

// The reference's states after every review of `logs`; `why` says what is missing when it
// cannot run (node and ts-fsrs are installed by scripts/deps.sh: their absence fails, see
// references.h).
QJsonObject RunReference(const QJsonArray& logs, std::string& why) {
    // The installed tools are checked first, so that `why` names what to install. Callers test
    // `why`, which stays empty on success, and not the returned object.
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty()) {
        why = "node is not installed (scripts/deps.sh installs it)";
        return {};
    }
    if (!QFile::exists(QStringLiteral(WS_SOURCE_DIR "/tests/js/node_modules/ts-fsrs/package.json"))) {
        why = "ts-fsrs is not installed in tests/js (scripts/deps.sh runs npm ci)";
        return {};
    }
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("logs.json")));
    if (!file.open(QIODevice::WriteOnly)) {
        why = "cannot write the logs";
        return {};
    }
    file.write(QJsonDocument(QJsonObject{{"logs", logs}}).toJson());
    // Closing flushes the buffered text; node could otherwise read a cut-off file.
    file.close();
    QProcess node;
    node.start(QStringLiteral("node"),
               {QStringLiteral(WS_SOURCE_DIR "/tests/js/fsrs.mjs"), file.fileName()});
    // Also false when node cannot start or runs past 60 seconds. The fixed prefix keeps `why`
    // non-empty even if node printed nothing.
    if (!node.waitForFinished(60000) || node.exitCode() != 0) {
        why = "fsrs.mjs failed: " + node.readAllStandardError().toStdString();
        return {};
    }
    // Output that is not JSON gives an empty object with `why` still empty; the callers' checks on
    // each log's states then fail.
    return QJsonDocument::fromJson(node.readAllStandardOutput()).object();
}

// "2026-01-05T23:50" becomes "2026-01-05T23:50:00Z", so the reference sees the local date. With
// true UTC instants, 23:50 and 00:10 would both fall on 6 January and count as the same day.
QJsonObject ReferenceLog(const QString& name, const std::vector<Review>& reviews) {
    QJsonArray rows;
    for (const Review& r : reviews)
        rows.append(QJsonObject{{"at", r.wall + QStringLiteral(":00Z")},
                                {"rating", static_cast<int>(r.rating)}});
    return QJsonObject{{"name", name}, {"reviews", rows}};
}

class FsrsReference : public ::testing::TestWithParam<Log> {
protected:
    // Runs once before the suite's first test, so node starts once for all logs and not once per
    // log.
    static void SetUpTestSuite() {
        QJsonArray logs;
        for (const Log& log : AllLogs())
            logs.append(ReferenceLog(QString::fromStdString(log.name), log.reviews));
        reference_ = RunReference(logs, why_);
    }

    static inline QJsonObject reference_;
    static inline std::string why_;
};

// Dividing by the larger value gives short and very long stabilities the same tolerance: 10
// against 10.0001 is about 1e-5 and fails at 1e-6. The tiny floor makes two zeros give 0, not NaN,
// which would fail each comparison.
double RelativeDifference(double a, double b) {
    return std::abs(a - b) / std::max({std::abs(a), std::abs(b), 1e-300});
}

TEST_P(FsrsReference, EveryReviewGivesTheReferenceStateAndInterval) {
    if (!why_.empty()) return ws::test::MissingReference(why_);
    const Log& log = GetParam();
    const QJsonArray expected = reference_.value(QString::fromStdString(log.name)).toArray();
    // A log absent from the answer reads as an empty array; stopping here keeps the loop from
    // indexing past its end.
    ASSERT_EQ(expected.size(), static_cast<qsizetype>(log.reviews.size()));
    LocalDays days(Zone());
    WordMemory memory;
    for (size_t i = 0; i < log.reviews.size(); ++i) {
        const Review& r = log.reviews[i];
        const QDateTime local = QDateTime::fromString(r.wall, QStringLiteral("yyyy-MM-ddTHH:mm"));
        // Only the date and clock time are taken from the parsed value, which carries the
        // machine's own zone.
        const QDateTime utc = QDateTime(local.date(), local.time(), Zone()).toUTC();
        // The memory builds on its earlier reviews, so checking after each one shows the first
        // step that departs.
        memory.Add(r.rating, utc, days.DayOf(utc));
        const QJsonObject want = expected[static_cast<qsizetype>(i)].toObject();
        SCOPED_TRACE("review " + std::to_string(i + 1) + " at " + r.wall.toStdString());
        EXPECT_LT(RelativeDifference(memory.state().stability, want["stability"].toDouble()), 1e-6)
            << memory.state().stability << " vs " << want["stability"].toDouble();
        EXPECT_LT(RelativeDifference(memory.state().difficulty, want["difficulty"].toDouble()), 1e-6)
            << memory.state().difficulty << " vs " << want["difficulty"].toDouble();
        EXPECT_EQ(memory.scheduledDays(), want["scheduled_days"].toInt());
    }
    EXPECT_EQ(memory.reviews(), static_cast<int>(log.reviews.size()));
}

INSTANTIATE_TEST_SUITE_P(Logs, FsrsReference, ::testing::ValuesIn(AllLogs()),
                         [](const auto& info) { return info.param.name; });

// A word's answers of every activity, in time order: the spelling memory is the reference's
// state over the dictation and review answers alone, the recognition memory over the unit
// test's and the game's alone, each with the program's rating of the outcome.
TEST(FsrsReferencePerMemory, EachMemoryIsTheReferenceOverItsOwnAnswers) {
    struct Given {
        const char* wall;
        Outcome outcome;
    };
    const std::vector<std::pair<const char*, std::vector<Given>>> words = {
        {"MissedSpellingThenMeaning",
         {{"2026-01-05T08:00", Outcome::Missed}, {"2026-01-05T08:10", Outcome::Right},
          {"2026-01-07T18:00", Outcome::RightSecond}, {"2026-01-20T08:00", Outcome::Solved},
          {"2026-02-02T08:00", Outcome::RightFirst}}},
        {"AcrossSummerTime",
         {{"2026-03-07T23:30", Outcome::Wrong}, {"2026-03-08T03:30", Outcome::RightFirst},
          {"2026-03-09T00:30", Outcome::SolvedWithHint}, {"2026-03-12T00:30", Outcome::Missed},
          {"2026-03-12T09:00", Outcome::NotKnown}, {"2026-03-30T07:00", Outcome::Right},
          {"2026-11-01T01:30", Outcome::RightFirst}}},
        {"SpellingOnly", {{"2026-05-01T08:00", Outcome::RightFirst}, {"2026-05-03T08:00", Outcome::Missed}}},
    };
    QJsonArray logs;
    std::vector<WordAnswer> answers;
    for (const auto& [name, given] : words) {
        std::vector<Review> perMemory[2];
        for (const Given& g : given) {
            // The expected side takes its memory and rating from these two functions, so the test
            // checks the splitting and replay, not whether the functions choose well.
            perMemory[int(MemoryOf(g.outcome))].push_back({QString::fromLatin1(g.wall), RatingOf(g.outcome)});
            const QDateTime local = QDateTime::fromString(QString::fromLatin1(g.wall), QStringLiteral("yyyy-MM-ddTHH:mm"));
            WordAnswer a;
            a.learner = QStringLiteral("我");
            a.learnerId = 1;
            a.english = QString::fromLatin1(name);
            a.outcome = g.outcome;
            a.msecs = QDateTime(local.date(), local.time(), Zone()).toMSecsSinceEpoch();
            answers.push_back(a);
        }
        // A memory without answers is left out of the batch; its later lookup gives an empty
        // array, which must agree with known() being false.
        for (MemoryKind kind : {MemoryKind::Spelling, MemoryKind::Recognition})
            if (!perMemory[int(kind)].empty())
                logs.append(ReferenceLog(QString::fromLatin1(name) + '/' + MemoryCode(kind),
                                         perMemory[int(kind)]));
    }
    // The answers were gathered word by word. Sorting puts SpellingOnly's May answers before the
    // November one of AcrossSummerTime.
    std::sort(answers.begin(), answers.end(),
              [](const WordAnswer& a, const WordAnswer& b) { return a.msecs < b.msecs; });
    std::string why;
    const QJsonObject reference = RunReference(logs, why);
    if (!why.empty()) return ws::test::MissingReference(why);
    LocalDays days(Zone());
    const std::vector<LearnerWord> book = LearnerWords(answers, days);
    ASSERT_EQ(book.size(), words.size());
    int compared = 0;
    for (const LearnerWord& w : book) {
        for (MemoryKind kind : {MemoryKind::Spelling, MemoryKind::Recognition}) {
            const QString name = w.english + '/' + MemoryCode(kind);
            SCOPED_TRACE(name.toStdString());
            const QJsonArray states = reference.value(name).toArray();
            const WordMemory& m = w.memory(kind);
            ASSERT_EQ(m.known(), !states.isEmpty());
            if (!m.known()) continue;
            // LearnerWords hands back finished memories, so only the state after the last review
            // can be compared.
            const QJsonObject want = states.last().toObject();
            EXPECT_EQ(m.reviews(), states.size());
            EXPECT_LT(RelativeDifference(m.state().stability, want["stability"].toDouble()), 1e-6);
            EXPECT_LT(RelativeDifference(m.state().difficulty, want["difficulty"].toDouble()), 1e-6);
            EXPECT_EQ(m.scheduledDays(), want["scheduled_days"].toInt());
            ++compared;
        }
    }
    // Two words have both memories and SpellingOnly has one: 2 + 2 + 1. The count shows that no
    // comparison was skipped.
    EXPECT_EQ(compared, 5);
}

// The model's own facts, independent of the reference: retrievability is 0.9 after exactly
// the stability, and the interval at retention 0.9 is the stability rounded.
TEST(Fsrs, RetrievabilityIsTheDesiredRetentionAfterTheStability) {
    // Stability 10 days, difficulty 5: the chance of recall starts at 1, reaches the desired
    // retention on day 10 and goes on falling.
    const MemoryState state{10, 5};
    EXPECT_DOUBLE_EQ(Retrievability(state, 0), 1.0);
    EXPECT_NEAR(Retrievability(state, 10), kDesiredRetention, 1e-7);
    EXPECT_GT(Retrievability(state, 9), Retrievability(state, 11));
    EXPECT_EQ(Retrievability(MemoryState{}, 3), 0.0);  // never answered
}

}  // namespace
}  // namespace ws::test
