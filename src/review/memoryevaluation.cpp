// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/memoryevaluation.h"

#include "files/csvfile.h"
#include "progress/progressstore.h"
#include "progress/reviewreads.h"
#include "review/spellinglog.h"

#include <QCoreApplication>
#include <QDateTime>

namespace ws {

// Replays a store's word answers into one log per learner and scores every parameter set against
// each log. Rows come out learner by learner, the sets in the caller's order within each, then one
// pooled row per set: three learners and two sets make 3*2 + 2 = 8 rows. A failed open or read
// fills `why` and returns no rows.
std::vector<MemoryEvaluationRow> EvaluateMemory(const QString& storePath,
                                                const std::vector<NamedParameters>& sets,
                                                QString* why) {
    ProgressStore store(storePath);
    if (!store.OpenReadOnly()) {
        *why = store.LastError();
        return {};
    }
    LocalDays days;
    SpellingLogs logs;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!store.review().EachWordAnswer([&](const WordAnswer& a) { logs.Add(a, days, now); })) {
        *why = QCoreApplication::translate("review", "cannot read %1").arg(store.Where());
        return {};
    }
    std::vector<MemoryEvaluationRow> rows;
    // all[k] pools set k's predictions across learners, because the closing row is scored over
    // single predictions. Averaging the learners' scores instead would give a learner with 5
    // predictions the weight of one with 5000.
    std::vector<std::vector<RecallPrediction>> all(sets.size());
    long long answers = 0;
    for (const LearnerLog& log : logs.logs()) {
        answers += log.answers;
        for (size_t k = 0; k < sets.size(); ++k) {
            const std::vector<RecallPrediction> p = PredictRecall(log.cards, sets[k].parameters);
            all[k].insert(all[k].end(), p.begin(), p.end());
            rows.push_back({log.learner, sets[k].name, log.answers, Score(p)});
        }
    }
    for (size_t k = 0; k < sets.size(); ++k)
        rows.push_back({QString(), sets[k].name, answers, Score(all[k])});
    return rows;
}

// asprintf formats in the C locale, so the decimal mark is a point and cannot split a field as a
// comma would.
QString MemoryEvaluationCsv(const std::vector<MemoryEvaluationRow>& rows) {
    QString text = QStringLiteral("learner,parameters,answers,predictions,log_loss,rmse_bins\r\n");
    for (const MemoryEvaluationRow& r : rows) {
        text += (r.learner.isEmpty() ? QString() : files::SpreadsheetField(r.learner)) +
                QLatin1Char(',') + files::SpreadsheetField(r.parameters) + QLatin1Char(',') +
                QString::number(r.answers) + QLatin1Char(',') +
                QString::number(r.score.predictions) + QLatin1Char(',') +
                QString::asprintf("%.6f,%.6f\r\n", r.score.logLoss, r.score.rmseBins);
    }
    return text;
}

}  // namespace ws
