// SPDX-License-Identifier: GPL-3.0-or-later
// Today's review reads the store once and then only what was written since: answers written
// by this program or by another copy on the same store count at once, and removed ones
// (a learner's records) are gone at the next look.
#include "progress/answerlog.h"
#include "progress/keptmemory.h"
#include "progress/learnerlist.h"
#include "progress/progressrecorder.h"
#include "progress/reviewreads.h"
#include "review/learnerwords.h"
#include "review/todaysreview.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace ws::test {
namespace {

// Runs the daily review against a real SQLite file in a temporary directory, with the clock fixed
// at noon UTC on 19 December 2026. The first test keeps one TodaysReview alive while a second
// store and a raw SQL connection change the file under it, and looks at the plan after each
// Refresh. The parameterised suite seeds a history, lets a first run keep its folded memory,
// changes the store as the case says, then compares a fresh second run with a plan built from the
// full history. Both suites depend on the earlier run or refresh having happened before the
// change.
class TodaysReviewTest : public ::testing::Test {
protected:
    void Add(ProgressStore& store, const char* english, Outcome outcome, int daysAgo) {
        ProgressRound round{{Activity::Dictation, 1, 1, 5}, {}};
        Answer a;
        a.english = english;
        a.chinese = QStringLiteral("词");
        a.outcome = outcome;
        a.time = now.addDays(-daysAgo);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on and fails again at its counts.
        ASSERT_TRUE(store.log().Record(round, a));
    }

    // Declared before path because members are initialised in declaration order and path is built
    // from tmp.path().
    QTemporaryDir tmp;
    QString path = tmp.path() + "/progress.sqlite";
    // The clock lambdas capture the fixture and read this value at each call, so recorder, review
    // and seeded answers share one idea of today.
    QDateTime now{QDate(2026, 12, 19), QTime(12, 0), Qt::UTC};
};

TEST_F(TodaysReviewTest, NewAnswersFromAnyCopyCountAndRemovedOnesGo) {
    ProgressRecorder recorder(std::make_unique<ProgressStore>(path), [this] { return now; });
    ASSERT_TRUE(recorder.Open());
    Add(*recorder.store(), "apple", Outcome::RightFirst, 10);
    TodaysReview review(recorder, recorder.session(), [this] { return now; });
    review.Preload(path);
    // Apple was answered rightly on 9 December, which rates Good and gives a first interval of two
    // days, so it has been due since the 11th.
    EXPECT_EQ(review.Refresh().DueCount(), 1);
    {
        ProgressStore other(path);  // another copy of the program
        ASSERT_TRUE(other.Open());
        Add(other, "pear", Outcome::Missed, 3);
        Add(other, "apple", Outcome::RightFirst, 0);  // reviewed today: no longer due
    }
    // The count is 1 before and after, but for different words: apple left the due list and pear
    // joined it. That is why the word itself is checked below as well.
    const ReviewPlan& plan = review.Refresh();
    EXPECT_EQ(plan.DueCount(), 1);
    ASSERT_EQ(plan.Due(20).size(), 1u);
    EXPECT_EQ(plan.Due(20)[0].word->english, "pear");
    // Pear has one answer in the store, so a second review here would mean that the answer was
    // folded twice.
    EXPECT_EQ(plan.Due(20)[0].word->spelling.reviews(), 1);
    {
        // The braces end the handle before removeDatabase is called, since Qt wants no
        // QSqlDatabase or query still using a connection when it is removed.
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "remove");
        d.setDatabaseName(path);
        ASSERT_TRUE(d.open());
        ASSERT_TRUE(QSqlQuery(d).exec("DELETE FROM answer WHERE english = 'pear'"));
        d.close();
    }
    QSqlDatabase::removeDatabase("remove");
    EXPECT_EQ(review.Refresh().DueCount(), 0);
    // Weakest also lists words that are not due, so pear would still show up here if only its due
    // day had been dropped.
    EXPECT_EQ(review.plan().Weakest(10).size(), 1u);  // apple alone
}

// The kept memory against a recompute from every answer: a second run, which starts from the
// store's cache, plans as one that folds every answer again, whatever happened in between.
struct CacheCase {
    const char* name;
    // Between the two runs, on the store; returns the learner the second run is for.
    std::function<qint64(ProgressStore&, qint64 learner)> between;
};

// WithParamInterface is used instead of TestWithParam because the fixture already derives from
// ::testing::Test, which must not be inherited twice.
class KeptMemory : public TodaysReviewTest, public ::testing::WithParamInterface<CacheCase> {
protected:
    void Answer(ProgressStore& store, qint64 learner, const char* english, Outcome outcome,
                int daysAgo) {
        ProgressRound round{{ActivityOf(outcome), 1, 1, 5, {}, learner}, {}};
        // Inside this class the plain name Answer means the helper method, so the type needs its
        // namespace.
        ws::Answer a;
        a.english = english;
        a.chinese = QStringLiteral("词");
        a.outcome = outcome;
        a.time = now.addDays(-daysAgo);
        ASSERT_TRUE(store.log().Record(round, a));
    }
};

TEST_P(KeptMemory, PlansAsARecomputeFromEveryAnswer) {
    qint64 learner = 0;
    {
        ProgressStore store(path);
        ASSERT_TRUE(store.Open());
        ASSERT_EQ(store.learners().Add(QStringLiteral("小明"), &learner), LearnerEdit::Done);
        // "Pear" and "pear " differ only in case and a trailing blank, so the kept memory and the
        // recompute must group such spellings alike; "it's" brings an apostrophe through the
        // store.
        const char* words[] = {"apple", "Pear", "pear ", "dog", "cat", "it's"};
        const Outcome outcomes[] = {Outcome::RightFirst, Outcome::Missed, Outcome::RightSecond,
                                    Outcome::Right, Outcome::Wrong};
        // Fourteen days, oldest first, with six words each give 84 answers. Those where w + day
        // divides by 4 go to the learner First() returns, 21 in all, and 63 to the new one, so a
        // mix-up of learners would change the plan. On day 40, word 0 is apple for First() with
        // outcomes[0], and word 1 is "Pear" for the new learner with outcomes[47 % 5 = 2],
        // RightSecond.
        for (int day = 40; day >= 1; day -= 3)
            for (int w = 0; w < 6; ++w)
                Answer(store, (w + day) % 4 ? learner : store.learners().First(), words[w],
                       outcomes[(w * 7 + day) % 5], day);
        Answer(store, learner, "bird", Outcome::Right, 2);  // only ever recognised
    }
    {
        ProgressRecorder recorder(std::make_unique<ProgressStore>(path), [this] { return now; });
        ASSERT_TRUE(recorder.Open());
        recorder.session().ChangeLearner(learner);
        TodaysReview first(recorder, recorder.session(), [this] { return now; });
        first.Refresh();  // folds every answer and keeps the result
    }
    ProgressStore store(path);
    ASSERT_TRUE(store.Open());
    // Without a kept memory at this point the second run would fold everything anyway, and the
    // comparison would prove nothing about the cache.
    ASSERT_TRUE(store.memory().Read(learner).has_value());
    // The case may hand back another learner, so everything below uses the returned id.
    learner = GetParam().between(store, learner);

    // A new recorder and a new review hold nothing from the first run in memory; what carries over
    // is what the store kept.
    ProgressRecorder recorder(std::make_unique<ProgressStore>(path), [this] { return now; });
    ASSERT_TRUE(recorder.Open());
    recorder.session().ChangeLearner(learner);
    TodaysReview second(recorder, recorder.session(), [this] { return now; });
    const ReviewPlan& kept = second.Refresh();
    LocalDays days;
    // The words stay in a named vector because the plan's entries point into it. The current time
    // is passed in so that an answer stamped later can be counted as given now.
    const std::vector<LearnerWord> all = LearnerWords(store.review().LearnerHistory(learner), days, now.toMSecsSinceEpoch());
    const ReviewPlan recomputed(all, days.DayOf(now));
    EXPECT_EQ(kept.DueCount(), recomputed.DueCount());
    // The limit of 100 is far above the seven spellings used, so neither list is cut short, and
    // comparing by index checks the order too.
    for (const auto& [a, b] : {std::pair{kept.Weakest(100), recomputed.Weakest(100)},
                               std::pair{kept.RecognisedNotSpelt(100), recomputed.RecognisedNotSpelt(100)}}) {
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE(b[i].word->english.toStdString());
            EXPECT_EQ(a[i].word->english, b[i].word->english);
            EXPECT_EQ(a[i].word->learner, b[i].word->learner);
            for (MemoryKind kind : {MemoryKind::Spelling, MemoryKind::Recognition}) {
                const WordMemory &x = a[i].word->memory(kind), &y = b[i].word->memory(kind);
                SCOPED_TRACE(MemoryCode(kind).toStdString());
                // Both sides must agree on whether the memory exists before its state is read;
                // bird, for example, starts with no spelling memory at all.
                ASSERT_EQ(x.known(), y.known());
                if (!x.known()) continue;
                // This comparison allows only a few units in the last place, so going through the
                // store must not round the values and folding in two parts must give the same
                // numbers as folding in one.
                EXPECT_DOUBLE_EQ(x.state().stability, y.state().stability);
                EXPECT_DOUBLE_EQ(x.state().difficulty, y.state().difficulty);
                EXPECT_EQ(x.dueDay(), y.dueDay());
                EXPECT_EQ(x.reviews(), y.reviews());
            }
            EXPECT_DOUBLE_EQ(a[i].retrievability, b[i].retrievability);
            ASSERT_TRUE(a[i].place && b[i].place);
            EXPECT_EQ(a[i].place->chinese, b[i].place->chinese);
        }
    }
    // What the second run folded is kept for the next.
    const auto stored = store.memory().Read(learner);
    ASSERT_TRUE(stored.has_value());
    // Count and last id together say how far the kept memory reaches. In AfterNewAnswers that is
    // the 64 seeded answers plus two, so a second run that planned rightly but did not keep its
    // result fails here.
    EXPECT_EQ(stored->answers, store.review().LearnerAnswerCount(learner));
    EXPECT_EQ(stored->lastAnswerId, store.review().LearnerLastAnswerId(learner));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeptMemory,
    ::testing::Values(
        CacheCase{"Fresh", [](ProgressStore&, qint64 learner) { return learner; }},
        CacheCase{"AfterNewAnswers",
                  [](ProgressStore& store, qint64 learner) {
                      ProgressRound round{{Activity::Review, 1, 1, 2, {}, learner}, {}};
                      for (const char* w : {"apple", "bird"}) {
                          Answer a;
                          a.english = w;
                          a.chinese = QStringLiteral("新");
                          a.outcome = Outcome::Wrong;
                          // Written out because the case table is built outside any fixture and
                          // cannot use its clock. It is an hour before that clock and later than
                          // every seeded answer, the newest being from noon the day before.
                          a.time = QDateTime(QDate(2026, 12, 19), QTime(11, 0), Qt::UTC);
                          // EXPECT is used in these lambdas because ASSERT returns without a
                          // value, which does not compile in a function returning an id.
                          EXPECT_TRUE(store.log().Record(round, a));
                      }
                      return learner;
                  }},
        // The learner removed had the highest id, which SQLite gives the next one again.
        CacheCase{"AfterTheLearnersRemoval",
                  [](ProgressStore& store, qint64 learner) {
                      EXPECT_EQ(store.learners().Remove(learner), LearnerEdit::Done);
                      qint64 next = 0;
                      EXPECT_EQ(store.learners().Add(QStringLiteral("小红"), &next), LearnerEdit::Done);
                      // The case depends on the id being reused: only then could a memory kept for
                      // the removed learner be mistaken for the new one's. The new learner has a
                      // single answer, so any leftover word makes the lists differ in size.
                      EXPECT_EQ(next, learner);
                      ProgressRound round{{Activity::Dictation, 1, 1, 1, {}, next}, {}};
                      Answer a;
                      a.english = QStringLiteral("dog");
                      a.chinese = QStringLiteral("狗");
                      a.outcome = Outcome::RightFirst;
                      a.time = QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);
                      EXPECT_TRUE(store.log().Record(round, a));
                      return next;
                  }},
        // Another copy removed answers without touching the cache (one of a build that kept
        // none): the folded ones are no longer all there.
        CacheCase{"AfterAnotherCopyRemovedFoldedAnswers",
                  [](ProgressStore& store, qint64 learner) {
                      const qint64 last = store.review().LearnerLastAnswerId(learner);
                      QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "other");
                      d.setDatabaseName(store.path());
                      EXPECT_TRUE(d.open());
                      // The last id belongs to bird's answer, the last one seeded, and the cat
                      // rows lie throughout the history, so both the end and the middle of what
                      // was folded are gone.
                      EXPECT_TRUE(QSqlQuery(d).exec(
                          QStringLiteral("DELETE FROM answer WHERE id = %1 OR english = 'cat'")
                              .arg(last)));
                      d.close();
                      // The handle is still in scope here, so it is emptied by assignment before
                      // the connection is removed.
                      d = QSqlDatabase();
                      QSqlDatabase::removeDatabase("other");
                      return learner;
                  }},
        // Another copy of the program, or a clock set back a day: answers stamped before
        // the newest folded ones of their words.
        CacheCase{"AfterAnswersStampedEarlier",
                  [](ProgressStore& store, qint64 learner) {
                      ProgressRound round{{Activity::Dictation, 1, 1, 2, {}, learner}, {}};
                      for (const auto& [w, o] : {std::pair{"apple", Outcome::Missed},
                                                 std::pair{"dog", Outcome::RightFirst}}) {
                          Answer a;
                          a.english = w;
                          a.chinese = QStringLiteral("旧");
                          a.outcome = o;
                          // Apple's newest seeded answers for this learner are from 12 and 18
                          // December, so this one falls between them. Each answer builds on the
                          // state left by the one before, so adding it at the end would give other
                          // numbers than folding in order of time.
                          a.time = QDateTime(QDate(2026, 12, 16), QTime(8, 0), Qt::UTC);
                          EXPECT_TRUE(store.log().Record(round, a));
                      }
                      return learner;
                  }},
        // A clock set a year ahead: the answer counts as given now, in the kept memory as
        // in a recompute.
        CacheCase{"AfterAnAnswerStampedAYearAhead",
                  [](ProgressStore& store, qint64 learner) {
                      ProgressRound round{{Activity::Dictation, 1, 1, 1, {}, learner}, {}};
                      Answer a;
                      a.english = QStringLiteral("cat");
                      a.chinese = QStringLiteral("猫");
                      a.outcome = Outcome::RightFirst;
                      a.time = QDateTime(QDate(2027, 12, 19), QTime(12, 0), Qt::UTC);
                      EXPECT_TRUE(store.log().Record(round, a));
                      return learner;
                  }},
        // Kept by a build with one memory per word: not taken, folded again.
        CacheCase{"AfterAnOlderBuildKeptIt",
                  [](ProgressStore& store, qint64 learner) {
                      QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "older");
                      d.setDatabaseName(store.path());
                      EXPECT_TRUE(d.open());
                      // With no WHERE clause this changes every kept row, and a stability of 99
                      // taken over as it stands would show in the comparison with the recompute.
                      EXPECT_TRUE(QSqlQuery(d).exec(QStringLiteral(
                          "UPDATE word_memory SET places = '[[\"\",\"词\",1,1,1]]',"
                          " stability = 99")));
                      d.close();
                      d = QSqlDatabase();
                      QSqlDatabase::removeDatabase("older");
                      return learner;
                  }}),
    [](const ::testing::TestParamInfo<CacheCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ws::test
