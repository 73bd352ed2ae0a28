// SPDX-License-Identifier: GPL-3.0-or-later
// Review figures with N answers (the first argument, 100,000 unless given) of 5 learners over
// 2,000 words already stored, in the two shapes a store takes: rounds of 25 (whole-unit
// rounds), and rounds of one (a child who stops after every word). For each: the store's
// open, the due list (read and planned), the score report with its review figures to its
// first paint, --export-progress (in the program, and the command's wall time and peak memory
// against sqlite3 -csv over the same rows), recording one more answer (p95), and the median
// interval of each memory. Medians of 9 runs unless said.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "progress/answerlog.h"
#include "progress/learnerlist.h"
#include "progress/progressrecorder.h"
#include "benchlearners.h"
#include "progress/progressstore.h"
#include "progress/reportreads.h"
#include "progress/reviewreads.h"
#include "report/reportexport.h"
#include "report/scorereport.h"
#include "review/progressexport.h"
#include "review/todaysreview.h"

using namespace ws;

namespace {

// Not constexpr because main may replace it before the first Measure. main keeps it a multiple of
// 25, so dividing it by either round size leaves no remainder.
int kAnswers = 100000;
constexpr int kWords = 2000;
constexpr int kLearners = 5;

// Answers spread over two years, every word answered 50 times with a mix of outcomes, so the
// plan has words due, overdue and not yet due.
void Fill(const QString& path, int perRound) {
    // Goes first because Fill creates no tables itself: the raw inserts below need the store to
    // have been opened, and their learner_id values must be ids the store handed out.
    const std::vector<qint64> learners = bench::MakeLearners(path, kLearners);
    QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "fill");
    d.setDatabaseName(path);
    d.open();
    // One transaction for the whole fill. Without it SQLite would commit each insert on its own,
    // which is far slower.
    d.transaction();
    QSqlQuery round(d), answer(d);
    round.prepare("INSERT INTO study_round (id, activity, book, unit, word_count, started_at,"
                  " last_at, answered, firsts, learner_id, pack) VALUES (?, ?, ?, ?, 25, ?, ?, ?, ?, ?, '')");
    answer.prepare("INSERT INTO answer (round_id, answered_at, section, english, chinese,"
                   " outcome, seconds_left, familiar) VALUES (?, ?, 1, ?, ?, ?, NULL, 0)");
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-730);
    const char* outcomes[] = {"right_first", "right_first", "right_second", "missed", "right",
                              "wrong", "solved", "right_first"};
    const int rounds = kAnswers / perRound;
    for (int r = 0; r < rounds; ++r) {
        // Spaces the rounds evenly over 730 days: 4,000 rounds lie 15,768 seconds apart. The cast
        // matters, as r * 730 * 86400 would overflow a 32-bit int from r = 35 on.
        const QString at = start.addSecs(qint64(r) * 730 * 86400 / rounds).toString(Qt::ISODateWithMs);
        // The unit moves on after every 25 answers, whatever the round size, so both shapes hold
        // the same material. Round 30 of 25 answers and round 760 of one both give 30, stored as
        // book 4, unit 1.
        const int unit = (r * perRound / 25) % 80;
        round.addBindValue(r + 1);
        round.addBindValue("dictation");
        round.addBindValue(1 + unit / 10);
        round.addBindValue(1 + unit % 10);
        round.addBindValue(at);
        round.addBindValue(at);
        round.addBindValue(perRound);
        round.addBindValue(perRound / 2);
        // The learner changes every 25 answers too. The words repeat after 2,000 answers, which is
        // 80 such groups, and 80 divides by 5, so a word comes back to the same learner each time:
        // 400 words for each.
        round.addBindValue(learners[static_cast<size_t>((r * perRound / 25) % kLearners)]);
        if (!round.exec()) qFatal("round insert failed");
        for (int i = 0; i < perRound; ++i) {
            const int n = r * perRound + i;
            // 7919 shares no factor with 2,000, so 2,000 answers in a row touch each word once, in
            // scattered order: 0, 1919, 1838 and so on. At the default count a word returns about
            // every 14.6 days.
            const int word = (n * 7919) % kWords;
            answer.addBindValue(r + 1);
            answer.addBindValue(at);
            answer.addBindValue(QStringLiteral("word%1").arg(word));
            answer.addBindValue(QStringLiteral("词%1").arg(word));
            // Between two answers to one word n / 3 grows by 666 or 667, which moves the index 2
            // or 3 places. Word 0 starts with right_first, then right_second, then wrong.
            answer.addBindValue(outcomes[(n / 3 + word) % 8]);
            if (!answer.exec()) qFatal("answer insert failed");
        }
    }
    if (!d.commit()) qFatal("fill failed");
    d.close();
    // Lets go of the last handle before the connection is removed, since Qt wants no QSqlDatabase
    // copy alive at that point. The name is then free for the next Fill.
    d = QSqlDatabase();
    QSqlDatabase::removeDatabase("fill");
}

// Sorts its own copy, so the caller's order stays. With an even count it takes the upper of the
// two middle values: the third smallest of 4. The vector must not be empty.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Rounds the position down, without interpolating: of 2,000 values, p = 0.95 gives 1899.05 and so
// index 1899. At p = 0.5 it picks the lower middle value, where Median picks the upper. Needs at
// least one value.
double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * (v.size() - 1))];
}

// A command's wall time in ms and its peak memory in MB (GNU time's maximum resident set).
std::pair<double, double> RunChild(const QString& program, const QStringList& args,
                                   const QString& dataHome, const QString& out = {}) {
    QTemporaryDir dir;
    const QString peak = dir.filePath("peak");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The export command is given no store path, so this folder is what leads the child to the
    // benchmark's store.
    env.insert("XDG_DATA_HOME", dataHome);
    p.setProcessEnvironment(env);
    // Sends the output straight to a file or the null device, so this process spends no time
    // reading and buffering it.
    p.setStandardOutputFile(out.isEmpty() ? QProcess::nullDevice() : out);
    QElapsedTimer t;
    t.start();
    // GNU time writes its figure to a file of its own, which leaves the error stream to the
    // program for the failure message below. The measured wall time includes starting time itself.
    p.start("/usr/bin/time", QStringList{"-f", "%M", "-o", peak, program} + args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
    const double ms = t.nsecsElapsed() / 1e6;
    QFile f(peak);
    f.open(QIODevice::ReadOnly);
    // The file holds KiB and a line end, hence the trim: 51200 becomes 50.0.
    return {ms, f.readAll().trimmed().toDouble() / 1024.0};
}

// Folds the answers of all learners into a book of words, then gathers the two memories of each
// word apart. A memory not yet known is left out, so the two word counts printed may differ.
void MedianIntervals(const QString& path) {
    ProgressStore store(path);
    store.OpenReadOnly();
    LocalDays days;
    WordBook book(false);
    store.review().EachWordAnswer([&](const WordAnswer& a) { book.Add(a, days); });
    std::vector<double> spelling, recognition;
    QHash<QString, int> perLearner;
    for (const LearnerWord& w : book.words()) {
        ++perLearner[w.learner];
        if (w.spelling.known()) spelling.push_back(w.spelling.scheduledDays());
        if (w.recognition.known()) recognition.push_back(w.recognition.scheduledDays());
    }
    std::printf("  words per learner:");
    // QHash has no fixed order, so these counts do not follow the order in which the learners were
    // made.
    for (auto it = perLearner.cbegin(); it != perLearner.cend(); ++it) std::printf(" %d", *it);
    std::printf("\n  median interval: spelling %.0f days (%zu words), recognition %.0f days (%zu words)\n",
                Median(spelling), spelling.size(), Median(recognition), recognition.size());
}

// Fills a fresh store and runs all the measurements on it in turn. They share that store and some
// add answers to it, so moving a step changes what later steps read.
void Measure(const char* shape, int perRound) {
    QTemporaryDir tmp;
    // The subfolder sits under tmp because tmp itself is passed to the child commands as their
    // data home.
    const QString path = tmp.path() + "/wordstudy/progress.sqlite";
    QDir().mkpath(tmp.path() + "/wordstudy");
    Fill(path, perRound);
    std::printf("%s: %d answers of %d learners over %d words, %d rounds of %d\n", shape,
                kAnswers, kLearners, kWords, kAnswers / perRound, perRound);

    std::vector<double> opened;
    for (int i = 0; i < 9; ++i) {
        QElapsedTimer t;
        t.start();
        ProgressStore store(path);
        if (!store.Open()) qFatal("cannot open: %s", qPrintable(store.LastError()));
        opened.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("  the store's open (checks, upgrade steps, WAL): median %.1f ms\n", Median(opened));

    std::vector<double> readRows, built, cold;
    // readRows and built time the two halves of the fold by hand, in each pass alike, so all five
    // values count. Only cold has a first pass unlike the others.
    for (int i = 0; i < 5; ++i) {
        ProgressStore store(path);
        store.OpenReadOnly();
        QElapsedTimer t;
        t.start();
        const auto rows = store.review().LearnerHistory(store.learners().First());
        readRows.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        LocalDays days;
        const auto words = LearnerWords(rows, days);
        built.push_back(t.nsecsElapsed() / 1e6);
        ProgressRecorder fresh(std::make_unique<ProgressStore>(path));
        fresh.Open();
        TodaysReview first(fresh, fresh.session());
        t.restart();
        first.Refresh();
        cold.push_back(t.nsecsElapsed() / 1e6);
    }
    // The first run folds every answer and keeps the words in the store; every later run's
    // first due list starts from them.
    const double building = cold.front();
    // Four values remain, of which Median takes the third smallest.
    cold.erase(cold.begin());
    std::printf("  first due list of a run, from the kept memory: median of 4 %.1f ms\n"
                "  the same with no memory kept yet (every answer folded, then kept): %.1f ms"
                " (rows read %.1f ms, memories built %.1f ms)\n",
                Median(cold), building, Median(readRows), Median(built));

    {
        // As a run starts: the reading thread after the first paint, then the dictation
        // panel's first count on the window's thread once that thread is done.
        std::vector<double> opening;
        for (int i = 0; i < 3; ++i) {
            ProgressRecorder fresh(std::make_unique<ProgressStore>(path));
            fresh.Open();
            TodaysReview first(fresh, fresh.session());
            first.Preload(path);
            // Stands before the timer, so the pause is not counted. It is a fixed time, which may
            // need raising for a much larger N.
            QThread::sleep(3);
            QElapsedTimer t;
            t.start();
            first.Refresh();
            opening.push_back(t.nsecsElapsed() / 1e6);
        }
        std::printf("  the panel's first due list after the reading thread: median of 3 %.2f ms\n",
                    Median(opening));
    }

    ProgressRecorder recorder(std::make_unique<ProgressStore>(path));
    recorder.Open();
    TodaysReview review(recorder, recorder.session());
    // Takes in the stored answers before timing starts, so each pass below has just its one new
    // answer to read.
    review.Refresh();
    std::vector<double> due;
    int dueCount = 0;
    ProgressRound answered = recorder.StartRound({Activity::Review, 1, 1, 9});
    for (int i = 0; i < 9; ++i) {
        // As after a review's answer: one new answer to read.
        Answer a;
        a.english = QStringLiteral("word%1").arg(i);
        a.chinese = QStringLiteral("词");
        a.outcome = Outcome::RightFirst;
        // Recorded before the timer starts: the cost of writing has its own figure at the end of
        // Measure.
        recorder.Record(answered, a);
        QElapsedTimer t;
        t.start();
        const ReviewPlan& plan = review.Refresh();
        const auto session = plan.Due(kReviewSessionWords);
        due.push_back(t.nsecsElapsed() / 1e6);
        dueCount = plan.DueCount();
    }
    std::printf("  due list after an answer (new answers read, planned, 20 picked): median %.2f ms (%d due)\n", Median(due), dueCount);

    {
        const ProgressStore* store = recorder.store();
        // One timer runs through all three reads, so u, h and w are running totals. Readings of 2,
        // 5 and 9 ms print as 2, 3 and 4.
        QElapsedTimer t;
        t.start();
        const auto units = store->report().Units();
        const double u = t.nsecsElapsed() / 1e6;
        const auto history = store->report().History(units.front().book, units.front().unit);
        const double h = t.nsecsElapsed() / 1e6;
        const auto words = store->report().WordsToPractise(units.front().book, units.front().unit);
        const double w = t.nsecsElapsed() / 1e6;
        std::printf("  report reads: %zu units %.2f ms, chart %.2f ms, words to practise %.2f ms\n",
                    units.size(), u, h - u, w - h);
    }
    std::vector<double> report;
    for (int i = 0; i < 9; ++i) {
        QElapsedTimer t;
        t.start();
        ScoreReport r{ReportBuilder(recorder.store(), 0, &review.Refresh())};
        r.show();
        // show() only queues the painting. Handling the events here brings the first paint inside
        // the measured time.
        QApplication::processEvents();
        report.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("  report with its review figures, built, shown and painted: median %.2f ms\n",
                Median(report));

    std::vector<double> exported;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        const QString why = ExportProgress(path, tmp.path() + "/out.csv");
        if (!why.isEmpty()) qFatal("export failed: %s", qPrintable(why));
        exported.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("  --export-progress of every learner's words: median of 5 %.1f ms\n", Median(exported));
    {
        // Answers of one filled round share the same time, so the order needs a.id as well to be
        // definite.
        const QString sql = QStringLiteral(
            "SELECT a.answered_at, a.english, a.outcome, r.learner_id, l.name, a.id, a.chinese,"
            " r.pack, r.book, r.unit, a.section FROM answer a JOIN study_round r ON r.id = a.round_id"
            " JOIN learner l ON l.id = r.learner_id ORDER BY a.answered_at, a.id");
        std::vector<double> command, sqlite;
        double commandMb = 0, sqliteMb = 0;
        for (int i = 0; i < 3; ++i) {
            const auto [ms, mb] = RunChild(QStringLiteral(WS_WORDSTUDY), {"--export-progress", tmp.path() + "/cmd.csv"}, tmp.path());
            command.push_back(ms);
            // Keeps the highest peak of the three runs, while the time is their median.
            commandMb = std::max(commandMb, mb);
        }
        for (int i = 0; i < 3; ++i) {
            const auto [ms, mb] = RunChild(QStringLiteral("sqlite3"), {"-csv", path, sql}, tmp.path(), tmp.path() + "/sqlite.csv");
            sqlite.push_back(ms);
            sqliteMb = std::max(sqliteMb, mb);
        }
        std::printf("  wordstudy --export-progress: median of 3 %.0f ms, peak %.1f MB; sqlite3 -csv over"
                    " the same rows %.0f ms (ratio %.2f), peak %.1f MB\n",
                    Median(command), commandMb, Median(sqlite), Median(command) / Median(sqlite), sqliteMb);
    }
    // Has to come before the 2,000 answers recorded below, which would shift the intervals.
    MedianIntervals(path);

    std::vector<double> csv;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        if (!ExportAnswersCsv(path, 0, tmp.path() + "/answers.csv")) qFatal("report export failed");
        csv.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("  the report's CSV of one learner's answers (its own thread): median of 5 %.1f ms\n", Median(csv));

    std::vector<double> record;
    ProgressRound round = recorder.StartRound({Activity::Review, 1, 1, 20});
    for (int i = 0; i < 2000; ++i) {
        Answer a;
        a.english = QStringLiteral("word%1").arg(i % kWords);
        a.chinese = QStringLiteral("词");
        // Every fourth answer is a miss: 500 missed and 1,500 right the first time.
        a.outcome = i % 4 ? Outcome::RightFirst : Outcome::Missed;
        QElapsedTimer t;
        t.start();
        recorder.Record(round, a);
        record.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("  record one answer: median %.3f ms, p95 %.3f ms (2000 answers)\n",
                Percentile(record, 0.5), Percentile(record, 0.95));
}

}  // namespace

int main(int argc, char** argv) {
    // Must be set before QApplication is built, which picks its platform then. A platform already
    // set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Rounds down to whole rounds of 25, so 1060 becomes 1050. Text that is no number reads as 0
    // and, like anything below 25, ends up as 25.
    if (argc > 1) kAnswers = std::max(25, QString::fromLocal8Bit(argv[1]).toInt() / 25 * 25);
    Measure("rounds of 25 answers", 25);
    Measure("rounds of one answer", 1);
    return 0;
}
