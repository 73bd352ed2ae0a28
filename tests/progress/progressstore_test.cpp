// SPDX-License-Identifier: GPL-3.0-or-later
// The progress store on disk: fields, schema version and upgrade, unusable files left alone.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "progress/answerlog.h"
#include "progress/keptmemory.h"
#include "progress/progressrecorder.h"
#include "progress/progressstore.h"
#include "progress/reportreads.h"
#include "progress/storeproblem.h"
#include "progresstest.h"
#include "storetest.h"

namespace ws::test {
namespace {

// Exercises the progress store's file from creation through upgrade to refusal. Helpers build
// files of older, foreign or damaged layouts through plain SQLite connections, which are closed
// and unregistered before the store under test opens the path. What the store did is then checked
// twice: through its own reads, and through QueryFile or a digest, which see the file without the
// store's help. Tests that expect a refusal compare the bytes before and after, so an open that
// fails but has already changed something does not pass.
class ProgressStoreTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    // The subfolder does not exist yet. Opening a store creates it, but the helpers that write
    // with plain SQLite need it made beforehand.
    QString path = tmp.path() + "/wordstudy/progress.sqlite";
};

TEST_F(ProgressStoreTest, LivesInTheUsersDataFolder) {
    // Under test mode, the test folder Qt gives for $XDG_DATA_HOME.
    ASSERT_TRUE(QStandardPaths::isTestModeEnabled());
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    EXPECT_TRUE(data.contains(".qttest")) << data.toStdString();
    EXPECT_EQ(ProgressStore::DefaultPath(), data + "/wordstudy/progress.sqlite");
}

TEST_F(ProgressStoreTest, AnswersOfAllThreeActivitiesLandWithTheirFields) {
    {
        // The inner block closes this store, so that the checks below read what reached the disk
        // and not what the object remembers.
        ProgressStore store(path);
        ASSERT_TRUE(store.Open()) << store.LastError().toStdString();
        ProgressRound test{{Activity::UnitTest, 1, 2, 20}, {}};
        ProgressRound dictation{{Activity::Dictation, 1, 2, 20}, {}};
        ProgressRound game{{Activity::Game, 1, 3, 15}, {}};
        EXPECT_TRUE(store.log().Record(test, MakeAnswer("apple", Outcome::Right, 0)));
        ASSERT_TRUE(test.id.has_value());
        // Kept to show that the next Record() reuses the id: a round that already has one is added
        // to, not created again.
        const auto first = test.id;
        EXPECT_TRUE(store.log().Record(test, MakeAnswer("pear", Outcome::NotKnown, 1)));
        EXPECT_TRUE(store.log().Record(dictation, MakeAnswer("o'clock", Outcome::RightSecond, 2)));
        Answer solved = MakeAnswer("cat", Outcome::Solved, 3);
        solved.section = 3;
        solved.secondsLeft = 17;
        solved.familiar = true;
        EXPECT_TRUE(store.log().Record(game, solved));
        EXPECT_EQ(test.id, first);  // the second answer joins the round of the first
        EXPECT_NE(test.id, dictation.id);
    }
    EXPECT_EQ(QueryFile(path, "PRAGMA user_version").toInt(), ProgressStore::kSchemaVersion);
    // WAL mode is stored in the file itself, so a separate connection still sees it after the
    // store has closed.
    EXPECT_EQ(QueryFile(path, "PRAGMA journal_mode").toString(), "wal");
    EXPECT_EQ(QueryFile(path, "SELECT COUNT(*) FROM study_round").toInt(), 3);

    ProgressStore again(path);
    ASSERT_TRUE(again.Open());
    const auto rows = again.log().Answers();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].activity, Activity::UnitTest);
    EXPECT_EQ(rows[0].book, 1);
    EXPECT_EQ(rows[0].unit, 2);
    EXPECT_EQ(rows[0].answer.english, "apple");
    EXPECT_EQ(rows[0].answer.chinese, QStringLiteral("中文apple"));
    EXPECT_EQ(rows[0].answer.outcome, Outcome::Right);
    EXPECT_EQ(rows[0].time, MakeAnswer("", Outcome::Right, 0).time);
    // An answer without a countdown must come back empty; a stored 0 would read as time run out.
    EXPECT_FALSE(rows[0].answer.secondsLeft.has_value());
    EXPECT_EQ(rows[1].answer.outcome, Outcome::NotKnown);
    EXPECT_EQ(rows[2].activity, Activity::Dictation);
    EXPECT_EQ(rows[2].answer.english, "o'clock");
    EXPECT_EQ(rows[2].answer.outcome, Outcome::RightSecond);
    EXPECT_EQ(rows[3].activity, Activity::Game);
    EXPECT_EQ(rows[3].unit, 3);
    EXPECT_EQ(rows[3].answer.section, 3);
    EXPECT_EQ(rows[3].answer.outcome, Outcome::Solved);
    EXPECT_EQ(rows[3].answer.secondsLeft, 17);
    EXPECT_TRUE(rows[3].answer.familiar);
}

TEST_F(ProgressStoreTest, ForeignKeysHoldAndAFailedAnswerLeavesNothing) {
    ProgressStore store(path);
    ASSERT_TRUE(store.Open());
    // A round with an id is taken as already stored, so no round row is created and the answer's
    // reference points nowhere. SQLite enforces foreign keys only on connections that switch them
    // on, which makes this also a check of the store's connection setup.
    ProgressRound ghost{{Activity::UnitTest, 1, 1, 5}, 4242};  // no such round
    EXPECT_FALSE(store.log().Record(ghost, MakeAnswer("apple", Outcome::Right)));
    EXPECT_EQ(store.log().AnswerCount(), 0);
    ProgressRound fine{{Activity::UnitTest, 1, 1, 5}, {}};
    EXPECT_TRUE(store.log().Record(fine, MakeAnswer("apple", Outcome::Right)));
    // The failed write must not leave a transaction open or the store unusable.
    EXPECT_EQ(store.log().AnswerCount(), 1);
}

// The layout before the schema had a version: one flat log.
void WriteVersion0(const QString& path, const QStringList& inserts) {
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(QFileInfo(path).path());
    {
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "v0");
        d.setDatabaseName(path);
        ASSERT_TRUE(d.open());
        QSqlQuery q(d);
        ASSERT_TRUE(q.exec("CREATE TABLE answers (answered_at TEXT, book INTEGER, unit INTEGER,"
                           " section INTEGER, english TEXT, activity TEXT, outcome TEXT)"));
        for (const QString& values : inserts)
            ASSERT_TRUE(q.exec("INSERT INTO answers VALUES (" + values + ")"));
        d.close();
    }
    // The query and the handle were destroyed with the block above; removing the connection while
    // either lived would draw Qt's warning that it is still in use.
    QSqlDatabase::removeDatabase("v0");
}

TEST_F(ProgressStoreTest, AVersion0FileIsUpgradedWithItsRecordsKept) {
    // Old rows as the flat log held them, with no round and no translation. The second word ends
    // in a blank, which the upgrade must trim, and the first and last rows share a unit and
    // activity but not a day.
    WriteVersion0(path, {
        "'2026-11-02T09:00:00.000Z', 1, 2, 1, 'apple', 'unit_test', 'right'",
        "'2026-11-02T09:01:00.000Z', 1, 2, 1, 'pear ', 'unit_test', 'wrong'",
        "'2026-11-03T10:00:00.000Z', 1, 2, 2, 'ice cream', 'dictation', 'missed'",
        "'2026-11-04T10:00:00.000Z', 1, 2, 1, 'apple', 'unit_test', 'right'",
    });
    ProgressStore store(path);
    ASSERT_TRUE(store.Open()) << store.LastError().toStdString();
    EXPECT_EQ(QueryFile(path, "PRAGMA user_version").toInt(), ProgressStore::kSchemaVersion);
    // The old table is gone after the upgrade, so the query fails and yields an invalid value, not
    // a count of 0.
    EXPECT_FALSE(QueryFile(path, "SELECT COUNT(*) FROM answers").isValid());
    const auto rows = store.log().Answers();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].answer.english, "pear");
    EXPECT_EQ(rows[1].answer.outcome, Outcome::Wrong);
    EXPECT_EQ(rows[2].activity, Activity::Dictation);
    EXPECT_EQ(rows[2].answer.section, 2);
    EXPECT_EQ(rows[2].time, QDateTime(QDate(2026, 11, 3), QTime(10, 0), Qt::UTC));
    // One round per activity, unit and day; the history reads them.
    const auto history = store.report().History(1, 2);
    // Four answers become three rounds, oldest first. The test of 2 November has one right and one
    // wrong, a share of 0.5; the dictation of the 3rd is the second; the test of the 4th has its
    // single answer right, 1.0. Grouping without the day would merge the two tests into one.
    ASSERT_EQ(history.size(), 3u);
    EXPECT_DOUBLE_EQ(history[0].share, 0.5);
    EXPECT_EQ(history[1].activity, Activity::Dictation);
    EXPECT_DOUBLE_EQ(history[2].share, 1.0);
}

// Hashes the whole content. A file that cannot be opened gives an empty result, so for the case
// that makes no file the digests match trivially and the folder listing does the checking.
QByteArray Digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Each case makes a file the store must not use; the file and its folder stay as they were.
struct Unusable {
    const char* name;
    // Called with the folder already made; it has to leave every connection closed, because the
    // digest is taken right after it.
    std::function<void(const QString& path)> make;
    bool unprivileged;  // permissions only hold for an ordinary user
    StoreProblem cause;  // as the message names it
};

// Prints the label, since the function member has no readable form.
void PrintTo(const Unusable& u, std::ostream* os) { *os << u.name; }

// Combines the fixture's temporary path with a parameter, without making the plain tests above
// parameterised.
class UnusableStore : public ProgressStoreTest, public ::testing::WithParamInterface<Unusable> {};

TEST_P(UnusableStore, IsRefusedAndLeftUntouched) {
    QDir().mkpath(QFileInfo(path).path());
    GetParam().make(path);
    // Listing the whole folder also catches side files, such as a journal or a -wal file, which a
    // digest of the database alone would miss.
    const QStringList before = FilesBelow(tmp.path());
    const QByteArray digest = Digest(path);
    // Returns 0 only if every condition holds, so the same check can run directly or under another
    // user and be judged by one number.
    auto attempt = [this] {
        ProgressRecorder recorder(std::make_unique<ProgressStore>(path));
        int notices = 0;
        recorder.onUnavailable = [&] { ++notices; };
        recorder.Open();  // as after the first paint: said then, not at the first answer
        // Taken before any answer is recorded; a notice that came only with the first Record()
        // would leave this false.
        const bool atOnce = notices == 1;
        ProgressRound round = recorder.StartRound({Activity::UnitTest, 1, 1, 3});
        recorder.Record(round, MakeAnswer("apple", Outcome::Right));
        recorder.Record(round, MakeAnswer("pear", Outcome::Right));
        // The message has to name the cause and also the path, so that the user can find the file.
        const bool named = recorder.problem() == GetParam().cause &&
                           recorder.UnavailableText().contains(ProblemText(GetParam().cause)) &&
                           recorder.UnavailableText().contains(path);
        // Still exactly one notice after the open and two answers: a store that stays unusable is
        // reported once.
        return (!recorder.usable() && notices == 1 && named && atOnce) ? 0 : 1;
    };
    // A superuser is not stopped by permission bits, so these cases would open the store and fail
    // if run as root.
    if (GetParam().unprivileged) {
        OpenForAll(tmp.path());
        // The folder is the ordinary user's, the file not writable by them.
        ASSERT_EQ(RunUnprivileged(attempt), 0);
    } else {
        ASSERT_EQ(attempt(), 0);
    }
    EXPECT_EQ(FilesBelow(tmp.path()), before);
    EXPECT_EQ(Digest(path), digest);
}

// Makes a real store and closes it on return. The words are long on purpose, to fill pages
// quickly: for i = 12, "kept 12 " is 8 characters, repeated to 64 and trimmed to 63.
void MakeDatabase(const QString& path, int answers = 1) {
    ProgressStore store(path);
    ASSERT_TRUE(store.Open());
    ProgressRound r{{Activity::UnitTest, 1, 1, 3}, {}};
    for (int i = 0; i < answers; ++i)
        ASSERT_TRUE(store.log().Record(r, MakeAnswer(QStringLiteral("kept %1 ").arg(i).repeated(8)
                                                   .trimmed(),
                                               Outcome::Right, i)));
}

// An SQLite file of another program, in its own journal mode, at `version`.
void MakeForeign(const QString& path, int version) {
    {
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "foreign");
        d.setDatabaseName(path);
        ASSERT_TRUE(d.open());
        QSqlQuery q(d);
        ASSERT_TRUE(q.exec("CREATE TABLE contacts (name TEXT, phone TEXT)"));
        ASSERT_TRUE(q.exec("INSERT INTO contacts VALUES ('Ann', '123')"));
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)));
        d.close();
    }
    QSqlDatabase::removeDatabase("foreign");
}

// A version-1 store's tables, its answers lacking `column`.
void MakeVersion1Without(const QString& path, const char* column) {
    {
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "partial");
        d.setDatabaseName(path);
        ASSERT_TRUE(d.open());
        QSqlQuery q(d);
        QStringList answer = {"id INTEGER PRIMARY KEY", "round_id INTEGER NOT NULL",
                              "answered_at TEXT NOT NULL", "section INTEGER NOT NULL",
                              "english TEXT NOT NULL", "chinese TEXT NOT NULL",
                              "outcome TEXT NOT NULL", "seconds_left INTEGER",
                              "familiar INTEGER NOT NULL"};
        // Matches by prefix, so the name passed must not begin another column's definition; "s",
        // for example, would drop both section and seconds_left.
        answer.removeIf([column](const QString& c) { return c.startsWith(column); });
        // The tables come first and the version last, giving a file that claims version 1 and has
        // all its tables, so only a check of the columns can tell that it is not one.
        for (const QString& sql :
             {QStringLiteral("CREATE TABLE activity (code TEXT PRIMARY KEY)"),
              QStringLiteral("CREATE TABLE outcome (code TEXT PRIMARY KEY, activity TEXT)"),
              QStringLiteral("CREATE TABLE study_round (id INTEGER PRIMARY KEY, activity TEXT,"
                             " book INTEGER, unit INTEGER, word_count INTEGER, started_at TEXT,"
                             " last_at TEXT, answered INTEGER, firsts INTEGER)"),
              QStringLiteral("CREATE TABLE answer (%1)").arg(answer.join(", ")),
              QStringLiteral("PRAGMA user_version = 1")})
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
        d.close();
    }
    QSqlDatabase::removeDatabase("partial");
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableStore,
    ::testing::Values(
        Unusable{"NotADatabase",
                 [](const QString& p) {
                     // A fixed pattern, so each run tests the same bytes. It starts with 0 and
                     // 138, which is not the header text of an SQLite file.
                     QByteArray junk(8192, '\0');
                     for (int i = 0; i < junk.size(); ++i) junk[i] = char((i * 7919) % 251);
                     WriteBytes(p, junk);
                 },
                 false, StoreProblem::Damaged},
        Unusable{"NewerSchema",
                 [](const QString& p) {
                     MakeDatabase(p);
                     QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "newer");
                     d.setDatabaseName(p);
                     d.open();
                     // The file was left in WAL mode, where even a reader may create -wal and -shm
                     // files beside it. Going back to a rollback journal keeps the folder listing
                     // steady.
                     QSqlQuery(d).exec("PRAGMA journal_mode = DELETE");
                     // Higher than the current schema version, so the store must refuse the file
                     // instead of treating it as an old one to upgrade.
                     QSqlQuery(d).exec("PRAGMA user_version = 7");
                     d.close();
                     // Lets go of the handle before the connection is removed, doing the job of
                     // the inner block used in the other helpers.
                     d = QSqlDatabase();
                     QSqlDatabase::removeDatabase("newer");
                 },
                 false, StoreProblem::Newer},
        Unusable{"ReadOnlyFile",
                 [](const QString& p) {
                     // Has to come before the chmod, since afterwards the store could not be
                     // written.
                     MakeDatabase(p);
                     ::chmod(QFile::encodeName(p).constData(), 0444);
                 },
                 true, StoreProblem::ReadOnly},
        Unusable{"ReadOnlyFolder",
                 [](const QString& p) {
                     ::chmod(QFile::encodeName(QFileInfo(p).path()).constData(), 0555);
                 },
                 true, StoreProblem::ReadOnly},
        // A valid first page over damaged later ones: said at once, not at the first answer.
        Unusable{"DamagedPages",
                 [](const QString& p) {
                     // Four hundred answers make the file large enough to have pages that hold no
                     // schema.
                     MakeDatabase(p, 400);
                     QFile f(p);
                     ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                     // The last pages hold answers and their indexes, not the schema:
                     // opening and reading the version alone finds nothing wrong.
                     ASSERT_GT(f.size(), 8 * 4096);
                     // Overwrites the last three pages. With the smallest size the check above
                     // lets through, nine pages, the first six remain intact.
                     f.seek(f.size() - 3 * 4096);
                     f.write(QByteArray(3 * 4096, '\x5a'));
                 },
                 false, StoreProblem::Damaged},
        // Another program's files: not switched to WAL, no table created in them.
        Unusable{"ForeignAtVersion1",
                 [](const QString& p) { MakeForeign(p, 1); }, false, StoreProblem::Foreign},
        Unusable{"ForeignAtVersion0",
                 [](const QString& p) { MakeForeign(p, 0); }, false, StoreProblem::Foreign},
        // The tables of version 1 with one column missing: checked whole before the upgrade
        // or the switch to WAL could change it.
        Unusable{"Version1WithAColumnMissing",
                 [](const QString& p) { MakeVersion1Without(p, "seconds_left"); }, false,
                 StoreProblem::Foreign}),
    [](const auto& info) { return std::string(info.param.name); });

// A file of the release before the review's cache: the step adds the cache's tables, empty,
// keeps every answer, and a file with a cache is not one a read-only open takes at version 2.
TEST_F(ProgressStoreTest, AVersion2FileGetsAnEmptyMemoryCache) {
    {
        ProgressStore store(path);
        ASSERT_TRUE(store.Open());
        ProgressRound round{{Activity::Dictation, 1, 2, 2}, {}};
        ASSERT_TRUE(store.log().Record(round, MakeAnswer("apple", Outcome::Right)));
        ASSERT_TRUE(store.log().Record(round, MakeAnswer("pear", Outcome::Wrong, 1)));
    }
    {
        // Turns a current file back into a version-2 one by dropping the two cache tables and
        // lowering the number; the answers are not touched.
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "older");
        d.setDatabaseName(path);
        ASSERT_TRUE(d.open());
        QSqlQuery q(d);
        ASSERT_TRUE(q.exec("DROP TABLE word_memory"));
        ASSERT_TRUE(q.exec("DROP TABLE word_memory_fold"));
        ASSERT_TRUE(q.exec("PRAGMA user_version = 2"));
        d.close();
    }
    QSqlDatabase::removeDatabase("older");
    {
        ProgressStore readOnly(path);
        // A read-only open cannot run the upgrade, so it has to fail and not offer a store without
        // its cache tables. The version read next shows that it changed nothing.
        EXPECT_FALSE(readOnly.OpenReadOnly());
    }
    EXPECT_EQ(QueryFile(path, "PRAGMA user_version").toInt(), 2);
    ProgressStore store(path);
    ASSERT_TRUE(store.Open()) << store.LastError().toStdString();
    EXPECT_EQ(QueryFile(path, "PRAGMA user_version").toInt(), 3);
    EXPECT_EQ(QueryFile(path, "SELECT COUNT(*) FROM word_memory").toInt(), 0);
    EXPECT_EQ(QueryFile(path, "SELECT COUNT(*) FROM word_memory_fold").toInt(), 0);
    // No value means that nothing was cached for this learner, which differs from a cache that
    // holds no words.
    EXPECT_FALSE(store.memory().Read(0).has_value());
    EXPECT_EQ(store.log().AnswerCount(), 2);
    // The cache keeps a learner's words and gives them back as written.
    StoredMemories m{7, 2, QStringLiteral("Asia/Shanghai"), {},
                     {{QStringLiteral("apple"), QStringLiteral("apple"), QStringLiteral("[]"), 3.5,
                       4.25, 2, 4, 1'700'000'000'000, 2'460'000}}};
    // Learner 0 stands for the first learner here too, as the name read back shows. The last
    // answer id of 7 is beyond the two answers in the file: the cache returns what it was given
    // and does not check it against the log.
    ASSERT_TRUE(store.memory().Write(0, m));
    const auto back = store.memory().Read(0);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->lastAnswerId, 7);
    EXPECT_EQ(back->zone, m.zone);
    EXPECT_EQ(back->learner, ProgressStore::FirstLearnerName());
    // Asserted, because the next lines index the only word.
    ASSERT_EQ(back->words.size(), 1u);
    EXPECT_DOUBLE_EQ(back->words[0].difficulty, 4.25);
    EXPECT_EQ(back->words[0].lastMsecs, 1'700'000'000'000);
}

TEST_F(ProgressStoreTest, AFailedUpgradeLeavesTheVersion0FileAsItWas) {
    // The activity is one the schema does not have, so the upgrade fails on the row itself, after
    // it has begun.
    WriteVersion0(path, {"'2026-11-02T09:00:00.000Z', 1, 2, 1, 'apple', 'painting', 'right'"});
    const QByteArray digest = Digest(path);
    ProgressStore store(path);
    EXPECT_FALSE(store.Open());
    // Compared while the store object still exists: the rollback must have happened inside Open(),
    // not when the store is destroyed.
    EXPECT_EQ(Digest(path), digest);
    EXPECT_EQ(QueryFile(path, "PRAGMA user_version").toInt(), 0);
    EXPECT_EQ(QueryFile(path, "SELECT COUNT(*) FROM answers").toInt(), 1);
}

TEST_F(ProgressStoreTest, WithoutAStoreNothingIsKeptAndNothingIsSaid) {
    // Built without a store, which is a valid way to run: answers are dropped, and since nothing
    // has failed, no notice is due.
    ProgressRecorder recorder;
    int notices = 0;
    recorder.onUnavailable = [&] { ++notices; };
    ProgressRound round = recorder.StartRound({Activity::Game, 1, 1, 3});
    recorder.Record(round, MakeAnswer("apple", Outcome::Solved));
    EXPECT_FALSE(recorder.usable());
    EXPECT_EQ(notices, 0);
}

// The unit table groups in the database: the latest round of each activity is the one that
// ended last, and of two ending at the same moment the one written later.
TEST_F(ProgressStoreTest, TheUnitTableTakesEachActivitysLatestRound) {
    ProgressStore store(path);
    ASSERT_TRUE(store.Open());
    // Each call begins a new round without an id, so each is stored separately. All of its answers
    // carry the same minute, which makes that minute the round's end.
    auto round = [&](Activity activity, int unit, std::vector<Outcome> outcomes, int minute) {
        ProgressRound r{{activity, 1, unit, 4}, {}};
        for (Outcome o : outcomes) ASSERT_TRUE(store.log().Record(r, MakeAnswer("w", o, minute)));
    };
    round(Activity::UnitTest, 1, {Outcome::Right, Outcome::Right}, 5);        // best, 100 %
    round(Activity::UnitTest, 1, {Outcome::Wrong, Outcome::Right}, 9);        // 50 %
    round(Activity::UnitTest, 1, {Outcome::Wrong, Outcome::Wrong}, 9);        // same time, later: 0 %
    round(Activity::Dictation, 1, {Outcome::RightFirst}, 7);
    round(Activity::Review, 1, {Outcome::Missed}, 12);                        // studied last
    round(Activity::Dictation, 2, {Outcome::Missed, Outcome::RightFirst}, 1);
    const auto units = store.report().Units();
    ASSERT_EQ(units.size(), 2u);
    // Two tests end at minute 9, with shares of 0.5 and 0.0, and the one written later wins.
    // Without that tie rule the result could be either.
    EXPECT_DOUBLE_EQ(*units[0].latestTest, 0.0);
    // The best share is taken over all rounds, so the test at minute 5 still counts although two
    // later ones were worse.
    EXPECT_DOUBLE_EQ(*units[0].bestTest, 1.0);
    EXPECT_DOUBLE_EQ(*units[0].latestDictation, 1.0);  // the review is not a unit's dictation
    // The review at minute 12 is left out of the dictation share but does count as studying the
    // unit.
    EXPECT_EQ(units[0].lastStudied, MakeAnswer("w", Outcome::Right, 12).time);
    // A unit without any test has no share at all, which must not be shown as 0.
    EXPECT_FALSE(units[1].latestTest.has_value());
    // One right of two answered is 0.5. The share is taken over the answers given; over the
    // round's four words it would be 0.25.
    EXPECT_DOUBLE_EQ(*units[1].latestDictation, 0.5);
    // Two answers of a round begun over four words: left before its end.
    EXPECT_EQ(units[1].dictationAnswered, 2);
    EXPECT_EQ(units[1].dictationWords, 4);
}

}  // namespace
}  // namespace ws::test
