// SPDX-License-Identifier: GPL-3.0-or-later
// Review figures with 100,000 answers of 5 learners over 2,000 words already stored, in the two shapes a
// store takes: answers in 4,000 rounds of 25 (whole-unit rounds), and 100,000 rounds of one
// (a child who stops after every word). For each: the due list (read and planned), the score
// report with its review figures to its first paint, --export-progress's work, and recording
// one more answer (p95). Medians of 9 runs unless said.
#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "progress/answerlog.h"
#include "progress/learnerlist.h"
#include "progress/progressrecorder.h"
#include "progress/progressstore.h"
#include "progress/reportreads.h"
#include "progress/reviewreads.h"
#include "report/reportexport.h"
#include "report/scorereport.h"
#include "review/progressexport.h"
#include "review/todaysreview.h"

using namespace ws;

namespace {

constexpr int kAnswers = 100000;
constexpr int kWords = 2000;
constexpr int kLearners = 5;

// Answers spread over two years, every word answered 50 times with a mix of outcomes, so the
// plan has words due, overdue and not yet due.
void Fill(const QString& path, int perRound) {
    std::vector<qint64> learners;
    {
        ProgressStore store(path);
        if (!store.Open()) qFatal("cannot open %s", qPrintable(store.LastError()));
        learners.push_back(store.learners().First());
        for (int i = 1; i < kLearners; ++i) {
            qint64 id = 0;
            if (store.learners().Add(QStringLiteral("孩子%1").arg(i), &id) != LearnerEdit::Done)
                qFatal("cannot add a learner");
            learners.push_back(id);
        }
    }
    QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "fill");
    d.setDatabaseName(path);
    d.open();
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
        const QString at = start.addSecs(qint64(r) * 730 * 86400 / rounds).toString(Qt::ISODateWithMs);
        const int unit = (r * perRound / 25) % 80;
        round.addBindValue(r + 1);
        round.addBindValue("dictation");
        round.addBindValue(1 + unit / 10);
        round.addBindValue(1 + unit % 10);
        round.addBindValue(at);
        round.addBindValue(at);
        round.addBindValue(perRound);
        round.addBindValue(perRound / 2);
        round.addBindValue(learners[static_cast<size_t>((r * perRound / 25) % kLearners)]);
        if (!round.exec()) qFatal("round insert failed");
        for (int i = 0; i < perRound; ++i) {
            const int n = r * perRound + i;
            const int word = (n * 7919) % kWords;
            answer.addBindValue(r + 1);
            answer.addBindValue(at);
            answer.addBindValue(QStringLiteral("word%1").arg(word));
            answer.addBindValue(QStringLiteral("词%1").arg(word));
            answer.addBindValue(outcomes[(n / 3 + word) % 8]);
            if (!answer.exec()) qFatal("answer insert failed");
        }
    }
    if (!d.commit()) qFatal("fill failed");
    d.close();
    d = QSqlDatabase();
    QSqlDatabase::removeDatabase("fill");
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * (v.size() - 1))];
}

void Measure(const char* shape, int perRound) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/progress.sqlite";
    Fill(path, perRound);
    std::printf("%s (%d learners):\n", shape, kLearners);

    std::vector<double> readRows, built, cold;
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
    cold.erase(cold.begin());
    std::printf("  first due list of a run, from the kept memory: median of 4 %.1f ms\n"
                "  the same with no memory kept yet (every answer folded, then kept): %.1f ms"
                " (rows read %.1f ms, memories built %.1f ms)\n",
                Median(cold), building, Median(readRows), Median(built));

    ProgressRecorder recorder(std::make_unique<ProgressStore>(path));
    recorder.Open();
    TodaysReview review(recorder, recorder.session());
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Measure("4,000 rounds of 25 answers", 25);
    Measure("100,000 rounds of one answer", 1);
    return 0;
}
