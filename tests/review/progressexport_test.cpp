// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's export: what a script reads from it, and a store that cannot be read left
// exactly as it was with a reason given.
#include "progress/answerlog.h"
#include "progress/progressstore.h"
#include "progress/timetext.h"
#include "review/localdays.h"
#include "review/progressexport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

// Runs the export both as a function call and through the built program, and reads back the CSV,
// the reason text, the exit code and the store's bytes. Record writes answers into a store in a
// temporary folder and closes it, and the export then opens that file by path. Stores that must be
// refused are made by the rows of UnreadableStore or by MakeVersioned. A last group holds the
// store's time parser against Qt's.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// storePath follows the layout the program uses below its data folder, so passing tmp.path() as
// XDG_DATA_HOME makes the command find the same store. `tmp` has to be declared first, since the
// initialisers of both paths read it.
class ProgressExportTest : public ::testing::Test {
protected:
    // The store is local, so it is closed on return and the export meets a file nobody is writing
    // to. A failed ASSERT leaves this helper but not the test that called it.
    void Record(std::initializer_list<std::tuple<const char*, Outcome, const char*>> answers) {
        ProgressStore store(storePath);
        ASSERT_TRUE(store.Open()) << store.LastError().toStdString();
        ProgressRound round{{Activity::Dictation, 1, 1, 10}, {}};
        for (const auto& [english, outcome, at] : answers) {
            Answer a;
            a.english = QString::fromUtf8(english);
            a.outcome = outcome;
            a.chinese = QStringLiteral("词");
            a.time = QDateTime::fromString(QString::fromLatin1(at), Qt::ISODate);
            ASSERT_TRUE(store.log().Record(round, a));
        }
    }

    QTemporaryDir tmp;
    QString storePath = tmp.path() + "/wordstudy/progress.sqlite";
    QString csvPath = tmp.path() + "/out.csv";
};

TEST_F(ProgressExportTest, OneRowPerLearnerWordAndMemory) {
    // Six answers make four rows. RightFirst, RightSecond and Missed count towards spelling, Right
    // and Solved towards recognition. The two forms of "how are you" differ in case, spacing and
    // question mark, yet share one row, which shows the later form.
    Record({{"apple", Outcome::RightFirst, "2026-12-01T02:00:00Z"},
            {"Apple", Outcome::Missed, "2026-12-03T02:00:00Z"},   // the same word
            {"apple", Outcome::Right, "2026-12-03T02:05:00Z"},    // its meaning recognised
            {"How are you?", Outcome::RightSecond, "2026-12-03T02:10:00Z"},
            {"how are  you", Outcome::RightFirst, "2026-12-05T02:00:00.250Z"},
            {"o, say", Outcome::Solved, "2026-12-05T03:00:00Z"}});
    ASSERT_EQ(ExportProgress(storePath, csvPath), QString());
    const QByteArray bytes = FileBytes(csvPath);
    // The file opens with the three bytes of the UTF-8 byte order mark. They are cut off below, or
    // they would stick to the first column's name.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << bytes.toStdString();
    EXPECT_EQ(lines[0], "learner,english,memory,reviews,last_review,stability,difficulty,"
                        "scheduled_days,due,due_day");
    // The recognised meaning does not move the missed spelling.
    EXPECT_TRUE(lines[1].startsWith(QString::fromUtf8("我,apple,spelling,2,2026-12-03T02:00:00Z,")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QString::fromUtf8("我,apple,recognition,1,2026-12-03T02:05:00Z,")))
        << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith(QString::fromUtf8("我,how are  you,spelling,2,2026-12-05T02:00:00Z,")))
        << lines[3].toStdString();
    // A comma inside the word forces quotes around the field. That is why the plain split on
    // commas below is used on the apple row, which has none.
    EXPECT_TRUE(lines[4].startsWith(QString::fromUtf8("我,\"o, say\",recognition,1,"))) << lines[4].toStdString();
    const QStringList apple = lines[1].split(',');
    ASSERT_EQ(apple.size(), 10);
    // Ten significant digits: at least the six a script needs.
    for (const QString& value : {apple[5], apple[6]}) {
        // Leaves the significant digits: 0.04072581 becomes 004072581 and then 4072581, which is
        // seven. A value of zero would end up empty and fail the check.
        QString digits = value;
        digits.remove('.');
        while (digits.startsWith('0')) digits.remove(0, 1);
        EXPECT_GE(digits.size(), 6) << value.toStdString();
    }
    EXPECT_GE(apple[6].toDouble(), 1.0);
    EXPECT_LE(apple[6].toDouble(), 10.0);
    const int days = apple[7].toInt();
    EXPECT_EQ(days, 1);  // a miss comes back the next day
    // `due` is the last review plus whole 24-hour days, here 2026-12-04T02:00:00Z. The cast
    // matters for longer intervals: 25 days in milliseconds no longer fit a 32-bit int.
    EXPECT_EQ(apple[8], UtcTextFromMSecs(*UtcMSecsFromText(u"2026-12-03T02:00:00Z") +
                                         qint64(days) * 86400000));
    // The expected day is worked out in this machine's zone because the export ran in this
    // process. Five hours behind UTC the review falls on 2 December and the due day is the 3rd; in
    // UTC it is the 4th.
    LocalDays here;
    EXPECT_EQ(apple[9], here.DayOf(QDateTime::fromString("2026-12-03T02:00:00Z", Qt::ISODate))
                            .addDays(days)
                            .toString(Qt::ISODate));
}

// `due_day` is the calendar day the program asks the word: across a clock change it is the
// last day plus the interval, where last review plus whole 24-hour days ends on another day.
TEST_F(ProgressExportTest, TheDueDayIsTheCalendarDayAcrossAClockChange) {
    // 23:30 in New York on 6 March, two days before summer time begins.
    Record({{"cat", Outcome::RightFirst, "2026-03-07T04:30:00Z"}});
    // A process of its own, so that TZ is in place from its start and the zone of the test process
    // stays as it is.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TZ", "America/New_York");
    env.insert("XDG_DATA_HOME", tmp.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(WS_BINARY_DIR "/app/wordstudy", {"--export-progress", csvPath});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // value(1) skips the header and gives an empty string when there is no such row, so a missing
    // row fails the size check below and does not crash.
    const QStringList row =
        QString::fromUtf8(FileBytes(csvPath).mid(3)).split("\r\n", Qt::SkipEmptyParts).value(1).split(',');
    ASSERT_EQ(row.size(), 10);
    // An ASSERT, because both dates below are worked out from an interval of two days and would
    // mean nothing with another.
    ASSERT_EQ(row[7], "2");  // 6 March + 2 = 8 March, local
    EXPECT_EQ(row[8], "2026-03-09T04:30:00Z");  // 00:30 on the 9th in summer time
    EXPECT_EQ(row[9], "2026-03-08");
}

// `make` puts the bad store at the given path before the export runs, and `reason` is a piece of
// the message, not the whole of it.
struct BadStore {
    const char* name;
    std::function<void(const QString& path)> make;  // empty: no file at all
    const char* reason;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
// Failures then show the row's name in place of raw bytes.
void PrintTo(const BadStore& b, std::ostream* os) { *os << b.name; }

class UnreadableStore : public ::testing::TestWithParam<BadStore> {};

TEST_P(UnreadableStore, GivesTheReasonAndChangesNothing) {
    QTemporaryDir tmp;
    const QString store = tmp.path() + "/progress.sqlite";
    const QString csv = tmp.path() + "/out.csv";
    if (GetParam().make) GetParam().make(store);
    // Empty for a missing store and also for a folder, which cannot be opened as a file. For those
    // two rows the existence check below carries the proof.
    const QByteArray before = FileBytes(store);
    const QString why = ExportProgress(store, csv);
    EXPECT_TRUE(why.contains(QString::fromLatin1(GetParam().reason))) << why.toStdString();
    // The path must exist exactly when the row made something there: a missing store may not be
    // created by the attempt to read it.
    EXPECT_EQ(QFile::exists(store), bool(GetParam().make));
    EXPECT_EQ(FileBytes(store), before);
    EXPECT_FALSE(QFile::exists(csv));
}

// Makes a real SQLite file whose user_version, an integer SQLite keeps in the header for the
// application, is the one asked for. The folder must already exist.
void MakeVersioned(const QString& path, int version) {
    {
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "make");
        d.setDatabaseName(path);
        ASSERT_TRUE(d.open());
        QSqlQuery(d).exec(QString("PRAGMA user_version = %1").arg(version));
        QSqlQuery(d).exec("CREATE TABLE t (x)");
        d.close();
    }
    QSqlDatabase::removeDatabase("make");
}

// One row for each ground of refusal. The lambda at the end turns `name` into the test's name, so
// names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, UnreadableStore,
    ::testing::Values(
        BadStore{"Missing", {}, "there is no progress store"},
        BadStore{"NotADatabase",
                 [](const QString& p) {
                     QFile f(p);
                     ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                     // A page of plain letters lacks the header SQLite looks for, so the file
                     // opens but is no database.
                     f.write(QByteArray(4096, 'x'));
                 },
                 "not a progress database"},
        BadStore{"NewerSchema", [](const QString& p) { MakeVersioned(p, 7); }, "newer release (version 7)"},
        BadStore{"OlderSchema", [](const QString& p) { MakeVersioned(p, 0); }, "older version"},
        BadStore{"AFolder", [](const QString& p) { QDir().mkpath(p); }, "cannot read"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressExportTest, AnUnwritableTargetIsAReasonAndLeavesNoFile) {
    Record({{"cat", Outcome::RightFirst, "2026-12-01T02:00:00Z"}});
    // The parent folders do not exist, and opening a file for writing does not create them.
    const QString target = tmp.path() + "/no/such/folder/out.csv";
    EXPECT_TRUE(ExportProgress(storePath, target).startsWith("cannot write"));
    EXPECT_FALSE(QFile::exists(target));
}

void MakeVersioned(const QString& path, int version);

// The program's own command line, with no display at all.
TEST_F(ProgressExportTest, TheCommandRunsWithoutADisplayAndExitsByTheOutcome) {
    Record({{"cat", Outcome::RightFirst, "2026-12-01T02:00:00Z"}});
    // Gives back the exit code and the error output. The wait uses EXPECT because ASSERT needs a
    // function returning void.
    auto run = [&](const QStringList& args, const QString& dataHome) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both display variables and the platform choice go, so a setting such as offscreen in the
        // tester's environment cannot hide a need for a display.
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        env.insert("XDG_DATA_HOME", dataHome);
        p.setProcessEnvironment(env);
        p.start(WS_BINARY_DIR "/app/wordstudy", args);
        EXPECT_TRUE(p.waitForFinished(30000));
        return std::make_pair(p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError()));
    };
    const auto [ok, okErr] = run({"--export-progress", csvPath}, tmp.path());
    EXPECT_EQ(ok, 0) << okErr.toStdString();
    EXPECT_TRUE(FileBytes(csvPath).contains("cat,spelling,1,2026-12-01T02:00:00Z"));
    // Each run writes to a name of its own, so the file of the successful run cannot pass for its
    // output. The data folder given here does not exist and must still not exist afterwards.
    const auto [missing, why] = run({"--export-progress", csvPath + "2"}, tmp.path() + "/empty");
    EXPECT_EQ(missing, 1);
    EXPECT_TRUE(why.startsWith("wordstudy: cannot export progress: there is no progress store"))
        << why.toStdString();
    EXPECT_FALSE(QFile::exists(tmp.path() + "/empty"));
    // A store it refuses: its own message alone, no warning of Qt's before it.
    QDir().mkpath(tmp.path() + "/newer/wordstudy");
    MakeVersioned(tmp.path() + "/newer/wordstudy/progress.sqlite", 7);
    const auto [newer, newerWhy] = run({"--export-progress", csvPath + "3"}, tmp.path() + "/newer");
    EXPECT_EQ(newer, 1);
    // Trimming drops the final newline, so a single part means a single line. The next check makes
    // sure that this line is the program's own.
    EXPECT_EQ(newerWhy.trimmed().split('\n').size(), 1) << newerWhy.toStdString();
    EXPECT_TRUE(newerWhy.startsWith("wordstudy: cannot export progress: ")) << newerWhy.toStdString();
    const auto [bare, usage] = run({"--export-progress"}, tmp.path());
    EXPECT_NE(bare, 0);
    EXPECT_TRUE(usage.contains("--export-progress needs FILE.csv")) << usage.toStdString();
    const auto [help, helpErr] = run({"--help"}, tmp.path());
    EXPECT_EQ(help, 0) << helpErr.toStdString();
}

struct TimeCase {
    const char* name;
    const char16_t* text;
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

class StoreTimes : public ::testing::TestWithParam<TimeCase> {};

// Qt's parser is the yardstick: both must agree on whether the text is a time at all and, if so,
// on the millisecond. A row therefore needs no expected value.
TEST_P(StoreTimes, ReadByPlaceAsQtReadsThem) {
    const QString text = QString::fromUtf16(GetParam().text);
    QDateTime qt = QDateTime::fromString(text, Qt::ISODateWithMs);
    const std::optional<qint64> ours = UtcMSecsFromText(text);
    ASSERT_EQ(ours.has_value(), qt.isValid());
    if (ours) EXPECT_EQ(*ours, qt.toMSecsSinceEpoch());
}

// The rows reach the edges of date arithmetic: 29 February, a negative result (an hour before the
// epoch is -3600000), and an offset, where 08:05:09+08:00 means 00:05:09 UTC.
INSTANTIATE_TEST_SUITE_P(Rows, StoreTimes,
                         ::testing::Values(TimeCase{"WithMilliseconds", u"2026-12-19T08:05:09.123Z"},
                                           TimeCase{"WholeSeconds", u"2026-12-19T08:05:09Z"},
                                           TimeCase{"LeapDay", u"2028-02-29T23:59:59.999Z"},
                                           TimeCase{"BeforeTheEpoch", u"1969-12-31T23:00:00.000Z"},
                                           TimeCase{"WithAnOffset", u"2026-12-19T08:05:09+08:00"},
                                           TimeCase{"NoTime", u"yesterday"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ws::test
