// SPDX-License-Identifier: GPL-3.0-or-later
// Schema version 2: learners, the pack of every round, answer ids for other computers, and
// the upgrade of a version-1 file as the previous release wrote it.
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "progress/answerlog.h"
#include "progress/answeruid.h"
#include "progress/learnerlist.h"
#include "progress/learnername.h"
#include "progress/progressrecorder.h"
#include "progress/progressstore.h"
#include "progress/reportreads.h"
#include "progress/reviewreads.h"
#include "progresstest.h"

namespace ws::test {
namespace {

// Checks how progress records are divided among learners and packs, and that they survive an
// upgrade from schema version 1. Most tests record rounds through the log of a fresh store in a
// temporary folder, then read them back through the report, review or learner list, so a filter
// missing on either side shows up as a wrong count. A round starts without an id and gets one when
// its first answer is recorded, so later answers must use the same object. Learner 0 in a round
// stands for the first learner. The id and upgrade tests use files of their own beside the
// fixture's.
class LearnersTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests can use the store
    // without checking that it opened.
    void SetUp() override { ASSERT_TRUE(store.Open()) << store.LastError().toStdString(); }
    QTemporaryDir tmp;
    QString path = tmp.path() + "/progress.sqlite";
    // Members are built in this order and destroyed in reverse: the path needs the folder, and the
    // store is closed before the folder is deleted.
    ProgressStore store{path};
};

// One typed name and what becomes of it; an empty kept means that the name is refused, which is
// not the same as an empty name being accepted.
struct NameCase {
    const char* name;
    QString typed;
    std::optional<QString> kept;
};
// Prints the case's label, so that a failure does not dump the strings' bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class LearnerNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(LearnerNames, AreTrimmedAndBounded) { EXPECT_EQ(LearnerName(GetParam().typed), GetParam().kept); }

// Twenty is the last length accepted and twenty-one the first refused. The twenty characters
// beyond the BMP take forty UTF-16 units, so a limit on QString::size() would refuse them. The
// composed case goes in as four units, with a separate accent, and comes out as three, so both
// ways of typing the name give one learner. The labels become test names, so they must be unique
// and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rule, LearnerNames,
    ::testing::Values(
        NameCase{"BlanksTrimmed", QStringLiteral("  小明 \t"), QStringLiteral("小明")},
        NameCase{"TwentyCharactersOfAnyScript", QString(20, QChar(0x6C49)), QString(20, QChar(0x6C49))},
        NameCase{"TwentyOneTooMany", QString(21, QLatin1Char('a')), std::nullopt},
        // Counted as characters, not as the UTF-16 units of a character beyond the BMP.
        NameCase{"CharactersBeyondTheBmp", QString::fromUcs4(std::u32string(20, U'\U00020000').data(), 20),
                 QString::fromUcs4(std::u32string(20, U'\U00020000').data(), 20)},
        NameCase{"Empty", QString(), std::nullopt},
        NameCase{"OnlyBlanks", QStringLiteral("   "), std::nullopt},
        NameCase{"ControlCharacter", QStringLiteral("Tom\nJerry"), std::nullopt},
        NameCase{"ComposedAsOne", QStringLiteral("Zoe\u0301"), QStringLiteral("Zo\u00e9")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LearnersTest, ANewStoreHasOneLearnerAndNamesAreUnique) {
    const auto first = store.learners().All();
    // Asserted rather than expected, because the next lines index the first element.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].name, QStringLiteral("我"));
    EXPECT_EQ(store.learners().First(), first[0].id);
    qint64 id = 0;
    EXPECT_EQ(store.learners().Add(QStringLiteral(" 小明 "), &id), LearnerEdit::Done);
    // Collides with the name added above although that one was typed with blanks: names are
    // compared after trimming.
    EXPECT_EQ(store.learners().Add(QStringLiteral("小明")), LearnerEdit::NameTaken);
    EXPECT_EQ(store.learners().Add(QStringLiteral(" ")), LearnerEdit::BadName);
    // Renaming follows the same uniqueness rule as adding, and a refused rename leaves the learner
    // free to be renamed on the next line.
    EXPECT_EQ(store.learners().Rename(id, QStringLiteral("我")), LearnerEdit::NameTaken);
    EXPECT_EQ(store.learners().Rename(id, QStringLiteral("小红")), LearnerEdit::Done);
    EXPECT_EQ(store.learners().All().back().name, QStringLiteral("小红"));
    // Adding or renaming a learner does not choose one; the value is empty until MarkChosen() is
    // called.
    EXPECT_FALSE(store.learners().LastChosen().has_value());
    EXPECT_TRUE(store.learners().MarkChosen(id));
    EXPECT_EQ(store.learners().LastChosen(), id);
}

TEST_F(LearnersTest, EveryRoundNamesItsLearnerAndPack) {
    qint64 other = 0;
    ASSERT_EQ(store.learners().Add(QStringLiteral("小明"), &other), LearnerEdit::Done);
    // Two packs with a book 1 unit 1, and a second child in the sample pack's.
    ProgressRound sample{{Activity::UnitTest, 1, 1, 3, {}, 0}, {}};
    // Same activity, book and unit as the sample round, so only the pack name can keep the two
    // apart. The trailing empty braces are the round's id, not yet given.
    ProgressRound own{{Activity::UnitTest, 1, 1, 3, QStringLiteral("三年级一班"), 0}, {}};
    ProgressRound child{{Activity::UnitTest, 1, 1, 3, {}, other}, {}};
    ASSERT_TRUE(store.log().Record(sample, MakeAnswer("apple", Outcome::Right, 0)));
    ASSERT_TRUE(store.log().Record(own, MakeAnswer("apple", Outcome::Wrong, 1)));
    ASSERT_TRUE(store.log().Record(child, MakeAnswer("apple", Outcome::NotKnown, 2)));

    const auto units = store.report().Units();
    // Three rounds but two rows: without a learner argument the report covers the first learner,
    // so the child's round is left out. The sample pack, whose name is empty, comes first.
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0].pack, QString());
    EXPECT_DOUBLE_EQ(*units[0].latestTest, 1.0);
    EXPECT_EQ(units[1].pack, QStringLiteral("三年级一班"));
    EXPECT_DOUBLE_EQ(*units[1].latestTest, 0.0);
    EXPECT_EQ(store.report().History(1, 1).size(), 1u);
    // The sample pack's only answer by the first learner was right, so an entry here would have
    // leaked in from the other pack or the other child.
    EXPECT_TRUE(store.report().WordsToPractise(1, 1).empty());
    ASSERT_EQ(store.report().WordsToPractise(1, 1, QStringLiteral("三年级一班")).size(), 1u);
    ASSERT_EQ(store.report().WordsToPractise(1, 1, {}, other).size(), 1u);
    // The outcome identifies the row: NotKnown was recorded only for the child, while the other
    // pack's answer was Wrong.
    EXPECT_EQ(store.report().WordsToPractise(1, 1, {}, other)[0].outcome, Outcome::NotKnown);

    // The scheduler's read: one learner's answers to one word, in any pack, oldest first.
    const auto mine = store.review().WordHistory(store.learners().First(), QStringLiteral(" apple"));
    // The two packs' answers are joined and the child's is excluded. The query was typed with a
    // leading blank, so the word is trimmed before it is looked up.
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0].outcome, Outcome::Right);
    EXPECT_EQ(mine[1].outcome, Outcome::Wrong);
    EXPECT_LT(mine[0].msecs, mine[1].msecs);
    EXPECT_EQ(mine[0].learner, QStringLiteral("我"));
    EXPECT_EQ(store.review().LearnerHistory(other).size(), 1u);
}

// The learner's read skips columns the scheduler does not need: every field it does keep
// must be the one the full read gives, in the same order, also when only the newer are read.
TEST_F(LearnersTest, TheLearnerReadKeepsWhatTheFullReadGives) {
    qint64 other = 0;
    ASSERT_EQ(store.learners().Add(QStringLiteral("小明"), &other), LearnerEdit::Done);
    ProgressRound own{{Activity::Dictation, 2, 3, 3, QStringLiteral("三年级一班"), other}, {}};
    ProgressRound sample{{Activity::Game, 4, 5, 3, {}, other}, {}};
    ProgressRound mine{{Activity::Dictation, 2, 3, 3, {}, 0}, {}};
    // Recorded first but with the latest time, so the order of ids and the order of times differ
    // and a read sorted by id would be caught.
    Answer late = MakeAnswer("pear", Outcome::SolvedWithHint, 9);
    late.chinese = QStringLiteral("梨");
    late.section = 2;
    ASSERT_TRUE(store.log().Record(own, late));
    ASSERT_TRUE(store.log().Record(sample, MakeAnswer("apple", Outcome::RightSecond, 1)));
    // The first learner's answer to a word the other learner also answered; neither read may
    // return it, hence three rows out of four written.
    ASSERT_TRUE(store.log().Record(mine, MakeAnswer("apple", Outcome::Right, 2)));
    ASSERT_TRUE(store.log().Record(own, MakeAnswer("apple", Outcome::Missed, 3)));

    // This read selects by name and the next by id; both must arrive at the same learner.
    const auto full = store.review().WordAnswers(QStringLiteral("小明"));
    const auto read = store.review().LearnerHistory(other);
    ASSERT_EQ(full.size(), 3u);
    // The sizes must match before the loop indexes both lists with one counter.
    ASSERT_EQ(read.size(), full.size());
    for (size_t i = 0; i < full.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].learner, full[i].learner);
        EXPECT_EQ(read[i].learnerId, other);
        EXPECT_EQ(read[i].english, full[i].english);
        EXPECT_EQ(read[i].msecs, full[i].msecs);
        EXPECT_EQ(read[i].outcome, full[i].outcome);
        EXPECT_EQ(read[i].id, full[i].id);
        EXPECT_EQ(read[i].chinese, full[i].chinese);
        EXPECT_EQ(read[i].pack, full[i].pack);
        EXPECT_EQ(read[i].book, full[i].book);
        EXPECT_EQ(read[i].unit, full[i].unit);
        EXPECT_EQ(read[i].section, full[i].section);
    }
    EXPECT_EQ(read.back().english, QStringLiteral("pear"));  // oldest first, not as written
    EXPECT_EQ(read.back().section, 2);
    // Written first, answered last: only the one written after the first apple is newer.
    const auto newer = store.review().LearnerHistory(other, full[0].id);
    // By time the list is sample apple (minute 1), own apple (minute 3), pear (minute 9), but they
    // were written second, fourth and first. Reading past the sample apple's id therefore leaves
    // only the own apple: "newer" goes by id, not by answer time.
    ASSERT_EQ(newer.size(), 1u);
    EXPECT_EQ(newer[0].id, full[1].id);
}

// A pack renamed in the chooser keeps its records; a pack of another name keeps its own.
TEST_F(LearnersTest, ARenamedPacksRecordsFollowIt) {
    ProgressRound own{{Activity::UnitTest, 1, 1, 3, QStringLiteral("班级"), 0}, {}};
    // This name begins with the renamed one, so a rename matching by prefix would move these
    // records too.
    ProgressRound other{{Activity::UnitTest, 1, 1, 3, QStringLiteral("班级二"), 0}, {}};
    ASSERT_TRUE(store.log().Record(own, MakeAnswer("apple", Outcome::Wrong, 0)));
    ASSERT_TRUE(store.log().Record(other, MakeAnswer("apple", Outcome::Wrong, 1)));
    ASSERT_TRUE(store.log().RenamePack(QStringLiteral("班级"), QStringLiteral("三年级一班")));
    EXPECT_EQ(store.report().WordsToPractise(1, 1, QStringLiteral("三年级一班")).size(), 1u);
    EXPECT_TRUE(store.report().WordsToPractise(1, 1, QStringLiteral("班级")).empty());
    EXPECT_EQ(store.report().WordsToPractise(1, 1, QStringLiteral("班级二")).size(), 1u);
    EXPECT_TRUE(store.report().WordsToPractise(1, 1).empty());  // the sample pack's unit is untouched
}

TEST_F(LearnersTest, RemovingALearnerRemovesTheirRecordsOnly) {
    qint64 other = 0;
    ASSERT_EQ(store.learners().Add(QStringLiteral("小明"), &other), LearnerEdit::Done);
    ProgressRound mine{{Activity::Dictation, 1, 2, 3, {}, 0}, {}};
    ProgressRound theirs{{Activity::Dictation, 1, 2, 3, {}, other}, {}};
    ASSERT_TRUE(store.log().Record(mine, MakeAnswer("apple", Outcome::RightFirst, 0)));
    ASSERT_TRUE(store.log().Record(theirs, MakeAnswer("apple", Outcome::Missed, 1)));
    ASSERT_TRUE(store.log().Record(theirs, MakeAnswer("pear", Outcome::Missed, 2)));
    EXPECT_EQ(store.learners().Remove(other), LearnerEdit::Done);
    EXPECT_EQ(store.log().AnswerCount(), 1);
    // The learner's round goes with its two answers; an emptied round left behind would make this
    // 2.
    EXPECT_EQ(QueryFile(path, "SELECT COUNT(*) FROM study_round").toInt(), 1);
    ASSERT_EQ(store.learners().All().size(), 1u);
    // The store must keep at least one learner, and the refusal must come before any record is
    // deleted, as the count below checks.
    EXPECT_EQ(store.learners().Remove(store.learners().First()), LearnerEdit::LastLearner);
    EXPECT_EQ(store.log().AnswerCount(), 1);
}

TEST_F(LearnersTest, AnAnswerIsStoredOnceUnderItsId) {
    // The recorder owns this store and uses a separate file, so the counts are not mixed with the
    // fixture's.
    ProgressRecorder recorder(std::make_unique<ProgressStore>(tmp.path() + "/r.sqlite"));
    ProgressRound round = recorder.StartRound({Activity::UnitTest, 1, 1, 3});
    recorder.Record(round, MakeAnswer("apple", Outcome::Right, 0));
    recorder.Record(round, MakeAnswer("pear", Outcome::Right, 1));
    const auto rows = recorder.store()->log().Answers();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(IsAnswerUid(rows[0].answer.uid)) << rows[0].answer.uid.toStdString();
    EXPECT_NE(rows[0].answer.uid, rows[1].answer.uid);
    // A write repeated after an unknown outcome finds the first one.
    Answer again = rows[0].answer;
    // Repeating a stored uid reports success, so a caller that retries can treat the answer as
    // written. Neither a row nor the round's own tally may grow: both stay at 2.
    EXPECT_TRUE(recorder.store()->log().Record(round, again));
    EXPECT_EQ(recorder.store()->log().AnswerCount(), 2);
    EXPECT_EQ(QueryFile(tmp.path() + "/r.sqlite",
                        "SELECT answered FROM study_round").toInt(), 2);
}

TEST(AnswerUid, IsVersion7WithTheTimeFirst) {
    const QDateTime t(QDate(2026, 12, 19), QTime(1, 2, 3, 456), Qt::UTC);
    QSet<QString> seen;
    // All thousand ids share one millisecond, so the part after the time has to tell them apart.
    for (int i = 0; i < 1000; ++i) {
        const QString uid = NewAnswerUid(t);
        ASSERT_TRUE(IsAnswerUid(uid)) << uid.toStdString();
        seen.insert(uid);
    }
    EXPECT_EQ(seen.size(), 1000);
    const QString uid = NewAnswerUid(t);
    // The time is 48 bits, or 12 hex digits. This date needs only 11, so a zero is padded on the
    // left; without it the comparison would be shifted by one digit.
    const QString ms = QString::number(t.toMSecsSinceEpoch(), 16).rightJustified(12, '0');
    // In the text form the first 12 digits are split 8 and 4 by a hyphen at index 8, which mid(9,
    // 4) steps over.
    EXPECT_EQ(uid.left(8) + uid.mid(9, 4), ms);
    EXPECT_LT(NewAnswerUid(t), NewAnswerUid(t.addMSecs(1)));  // they sort by time
}

// A store written by the release before learners (kept in the tests' fixtures): a unit
// test, a dictation and a game round in the sample pack's units.
TEST_F(LearnersTest, AVersion1FileKeepsEveryAnswerForOneLearnerAndTheOpenPack) {
    const QString old = tmp.path() + "/v1.sqlite";
    // The upgrade rewrites the file, so it works on a copy and the fixture stays at version 1.
    ASSERT_TRUE(QFile::copy(WS_SOURCE_DIR "/tests/progress/fixtures/progress-v1.sqlite", old));
    // QFile::copy() carries the permissions over, and a read-only source tree would otherwise give
    // a copy that cannot be upgraded.
    QFile::setPermissions(old, QFile::ReadOwner | QFile::WriteOwner);
    // Guards the fixture itself: a file already at a later version would let the test pass without
    // running the upgrade.
    ASSERT_EQ(QueryFile(old, "PRAGMA user_version").toInt(), 1);
    const int before = QueryFile(old, "SELECT COUNT(*) FROM answer").toInt();
    ASSERT_EQ(before, 8);
    {
        // The second argument is the pack open at the time of the upgrade. Version-1 rows name no
        // pack, so they are all given this one.
        ProgressStore upgraded(old, QStringLiteral("三年级一班"));
        ASSERT_TRUE(upgraded.Open()) << upgraded.LastError().toStdString();
        const auto learners = upgraded.learners().All();
        ASSERT_EQ(learners.size(), 1u);
        EXPECT_EQ(learners[0].name, QStringLiteral("我"));
        const auto rows = upgraded.log().Answers();
        ASSERT_EQ(rows.size(), 8u);
        QSet<QString> uids;
        for (const AnswerRow& row : rows) {
            EXPECT_EQ(row.pack, QStringLiteral("三年级一班"));
            EXPECT_EQ(row.learner, learners[0].id);
            EXPECT_TRUE(IsAnswerUid(row.answer.uid));
            uids.insert(row.answer.uid);
        }
        // The upgrade has to make a separate uid for each old row, not one shared value.
        EXPECT_EQ(uids.size(), 8);
        EXPECT_EQ(rows[0].answer.chinese, QStringLiteral("苹果"));
        EXPECT_EQ(rows[5].answer.english, QStringLiteral("ice cream"));
        EXPECT_EQ(rows[5].answer.outcome, Outcome::Missed);
        EXPECT_EQ(rows[6].answer.secondsLeft, 17);
        EXPECT_TRUE(rows[6].answer.familiar);
        const auto units = upgraded.report().Units();
        ASSERT_EQ(units.size(), 2u);
        EXPECT_EQ(units[0].pack, QStringLiteral("三年级一班"));
        EXPECT_DOUBLE_EQ(*units[0].latestTest, 1.0 / 3);
        EXPECT_DOUBLE_EQ(*units[0].latestDictation, 1.0 / 3);
        EXPECT_EQ(units[1].familiarWords, 1);
        // The unit's test and its dictation remain two rounds under the pack they were given.
        EXPECT_EQ(upgraded.report().History(1, 2, QStringLiteral("三年级一班")).size(), 2u);
        EXPECT_TRUE(upgraded.report().History(1, 2).empty());  // not the sample pack's
    }
    EXPECT_EQ(QueryFile(old, "PRAGMA user_version").toInt(), ProgressStore::kSchemaVersion);
    // Opened again (and with another pack open), nothing moves.
    ProgressStore again(old, QStringLiteral("另一个"));
    ASSERT_TRUE(again.Open());
    // The file is already at the current version, so the pack passed this time must not be applied
    // to rows that have one.
    EXPECT_EQ(again.log().Answers().front().pack, QStringLiteral("三年级一班"));
    EXPECT_EQ(again.log().AnswerCount(), before);
}

}  // namespace
}  // namespace ws::test
