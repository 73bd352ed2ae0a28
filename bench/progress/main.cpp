// SPDX-License-Identifier: GPL-3.0-or-later
// Progress store figures with N answers (the first argument, 100,000 unless given) of 5
// learners already stored, in rounds of 25 and in rounds of one, every round carrying its
// learner: the cost of recording one more answer (its own transaction, as the panels write),
// and reading what the score report shows for the first learner (open, the unit table, the
// first unit's chart and words to practise) beside a bare SELECT count(*) on the same file.
#include <QApplication>
#include <QString>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "progress/answerlog.h"
#include "benchlearners.h"
#include "progress/progressstore.h"
#include "progress/reportreads.h"
#include "report/scorereport.h"

using namespace ws;

namespace {

// Not a constant, because main() may replace it before the first Measure. It stays a multiple of
// 25 so that both round sizes divide it evenly.
int kAnswers = 100000;
constexpr int kLearners = 5;

// The section repeats every 3 and the word every 40, so one word turns up in several sections: i =
// 1 gives word1 in section 2, i = 41 gives word1 in section 3.
Answer MakeAnswer(int i, Outcome outcome, const QDateTime& at) {
    Answer a;
    a.time = at;
    a.section = 1 + i % 3;
    a.english = QStringLiteral("word%1").arg(i % 40);
    a.chinese = QStringLiteral("词%1").arg(i % 40);
    a.outcome = outcome;
    return a;
}

// Rounds of `kPerRound` over 7 books x 10 units and three activities, a day apart for each
// learner in turn.
void Fill(const QString& path, int kPerRound) {
    // Runs before the connection below is opened; the tables must exist once it returns, as
    // nothing here creates them.
    const std::vector<qint64> learners = bench::MakeLearners(path, kLearners);
    // Rows are indexed by `act` and must keep the order of `activities` below: unit test,
    // dictation, game.
    const Outcome kinds[3][3] = {{Outcome::Right, Outcome::Wrong, Outcome::NotKnown},
                                 {Outcome::RightFirst, Outcome::RightSecond, Outcome::Missed},
                                 {Outcome::Solved, Outcome::SolvedWithHint, Outcome::Solved}};
    QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "fill");
    d.setDatabaseName(path);
    d.open();
    QSqlQuery(d).exec("PRAGMA foreign_keys = ON");
    // One transaction for all the rows; otherwise each insert would be committed on its own and
    // the fill would take far longer.
    d.transaction();
    QSqlQuery round(d), answer(d);
    round.prepare("INSERT INTO study_round (id, activity, book, unit, word_count, started_at,"
                  " last_at, answered, firsts, learner_id, pack) VALUES (?, ?, ?, ?, 40, ?, ?, ?, ?, ?, '')");
    answer.prepare("INSERT INTO answer (round_id, answered_at, section, english, chinese,"
                   " outcome, seconds_left, familiar) VALUES (?, ?, ?, ?, ?, ?, NULL, ?)");
    const QDateTime start(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC);
    const char* activities[3] = {"unit_test", "dictation", "game"};
    for (int r = 0; r < kAnswers / kPerRound; ++r) {
        const int act = r % 3;
        // Scaled by the round size so that both fills cover the same stretch of time: three rounds
        // of 25 move on by 86400 s, three rounds of one by 3456 s. The qint64 matters, since 33333
        // * 86400 no longer fits in an int.
        const QString at = start.addSecs(qint64(r / 3) * 86400 * kPerRound / 25).toString(Qt::ISODateWithMs);
        // The round row is inserted before its answers, which refer to it, so its count of firsts
        // is worked out in a pass of its own. Both passes must pick outcomes by the same formula.
        // Round r = 0 has Right at i = 0, 3, ... 24, which makes firsts 9.
        int firsts = 0;
        for (int i = 0; i < kPerRound; ++i) {
            const Outcome o = kinds[act][(r + i) % 3];
            firsts += (o == Outcome::Right || o == Outcome::RightFirst || o == Outcome::Solved);
        }
        // Ids are set explicitly, from 1, so the answers can name their round without asking the
        // database.
        round.addBindValue(r + 1);
        round.addBindValue(activities[act]);
        // The book changes with every round and the unit after every seven, so 70 rounds visit
        // each unit once; r = 8 is book 2, unit 2.
        round.addBindValue(1 + r % 7);
        round.addBindValue(1 + (r / 7) % 10);
        round.addBindValue(at);
        round.addBindValue(at);
        round.addBindValue(kPerRound);
        round.addBindValue(firsts);
        round.addBindValue(learners[size_t(r % kLearners)]);
        if (!round.exec()) qFatal("round insert failed");
        for (int i = 0; i < kPerRound; ++i) {
            const Outcome o = kinds[act][(r + i) % 3];
            // The game plays other words, so the words to practise come from the other two.
            const Answer a = MakeAnswer(act == 2 ? 25 + i % 15 : i, o, start);
            answer.addBindValue(r + 1);
            // The round's time, not a.time, which holds only the common start.
            answer.addBindValue(at);
            answer.addBindValue(a.section);
            answer.addBindValue(a.english);
            answer.addBindValue(a.chinese);
            answer.addBindValue(OutcomeCode(o));
            answer.addBindValue(act == 2 && o == Outcome::Solved ? 1 : 0);
            if (!answer.exec()) qFatal("answer insert failed");
        }
    }
    if (!d.commit()) qFatal("fill failed");
    d.close();
    // Dropped before removeDatabase, which warns while a handle still refers to the connection.
    d = QSqlDatabase();
    QSqlDatabase::removeDatabase("fill");
}

// Sorts its own copy, so the caller's order stays. The index is rounded down: p = 0.95 of 2000
// values gives 1899, p = 1 the largest. The vector must not be empty.
double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * (v.size() - 1))];
}

}  // namespace

void Measure(int perRound) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/progress.sqlite";
    Fill(path, perRound);
    std::printf("%d answers of %d learners in %d rounds of %d:\n", kAnswers, kLearners,
                kAnswers / perRound, perRound);

    std::vector<double> record;
    {
        // The block closes this store before the reads below are timed.
        ProgressStore store(path);
        store.Open();
        ProgressRound round{{Activity::Dictation, 1, 1, 40, {}, store.learners().First()}, {}};
        for (int i = 0; i < 2000; ++i) {
            QElapsedTimer t;
            t.start();
            // These 2000 answers stay in the file, so the later reads see kAnswers + 2000. Every
            // fourth one is Missed.
            store.log().Record(round, MakeAnswer(i, i % 4 ? Outcome::RightFirst : Outcome::Missed,
                                           QDateTime::currentDateTimeUtc()));
            record.push_back(t.nsecsElapsed() / 1e6);
        }
        std::printf("answers stored: %lld\n", static_cast<long long>(store.log().AnswerCount()));
    }
    std::printf("record one answer: median %.3f ms, p95 %.3f ms, max %.3f ms (2000 answers)\n",
                Percentile(record, 0.5), Percentile(record, 0.95), Percentile(record, 1.0));

    std::vector<double> report, count;
    for (int i = 0; i < 9; ++i) {
        QElapsedTimer t;
        t.start();
        // A new store for each run, so that opening it is part of the figure.
        ProgressStore store(path);
        store.Open();
        // The readings are cumulative from one clock; the last run prints their differences.
        const double opened = t.nsecsElapsed() / 1e6;
        const auto units = store.report().Units();
        const double tabled = t.nsecsElapsed() / 1e6;
        const auto history = store.report().History(units.front().book, units.front().unit);
        const double charted = t.nsecsElapsed() / 1e6;
        const auto words = store.report().WordsToPractise(units.front().book, units.front().unit);
        report.push_back(t.nsecsElapsed() / 1e6);
        if (i == 8)
            std::printf("  last run: open %.2f, unit table %.2f, chart %.2f, words %.2f ms\n",
                        opened, tabled - opened, charted - tabled, report.back() - charted);
        if (i == 0)
            std::printf("report reads %zu units, %zu rounds of the first, %zu words to practise\n",
                        units.size(), history.size(), words.size());

        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "count");
        // Restarted after the connection is registered, so the count covers opening the file and
        // the query only. The run's store is still open meanwhile.
        t.restart();
        d.setDatabaseName(path);
        d.open();
        QSqlQuery q(d);
        q.exec("SELECT count(*) FROM answer");
        q.next();
        count.push_back(t.nsecsElapsed() / 1e6);
        // The query goes first, then the connection, then the handle, so nothing uses "count" when
        // it is removed and the next run can add it again.
        q = QSqlQuery();
        d.close();
        d = QSqlDatabase();
        QSqlDatabase::removeDatabase("count");
    }
    std::printf("report data (open, units, chart, words to practise): median %.2f ms\n",
                Percentile(report, 0.5));

    // The window as 成绩汇报 opens it: the store is already open (after the first paint).
    std::vector<double> window;
    {
        ProgressStore store(path);
        store.Open();
        for (int i = 0; i < 9; ++i) {
            QElapsedTimer t;
            t.start();
            // Destroyed at the end of each pass, after the time is stored, so closing the window
            // is not counted.
            ScoreReport r{ReportBuilder(&store)};
            r.show();
            QApplication::processEvents();
            window.push_back(t.nsecsElapsed() / 1e6);
        }
    }
    std::printf("report window built, shown and painted: median %.2f ms\n", Percentile(window, 0.5));
    std::printf("bare open and SELECT count(*): median %.2f ms\n", Percentile(count, 0.5));
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Rounds down to a multiple of 25 and never below it: 130 becomes 125, and text that is not a
    // number becomes 25.
    if (argc > 1) kAnswers = std::max(25, QString::fromLocal8Bit(argv[1]).toInt() / 25 * 25);
    Measure(25);
    // The same number of answers in 25 times as many rounds, which shows what the number of rounds
    // costs.
    Measure(1);
    return 0;
}
