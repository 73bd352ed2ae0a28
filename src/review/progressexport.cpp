// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/progressexport.h"

#include "files/csvfile.h"
#include "files/durablewrite.h"
#include "progress/reviewreads.h"
#include "progress/timetext.h"

namespace ws {

namespace {

// Trailing zeros kept, so every value shows its ten significant digits.
QString Digits10(double x) { return QString::asprintf("%#.10g", x); }

}  // namespace

QByteArray ProgressCsv(const std::vector<LearnerWord>& words) {
    QString text = QStringLiteral(
        "learner,english,reviews,last_review,stability,difficulty,scheduled_days,due\r\n");
    for (const LearnerWord& w : words) {
        const WordMemory& m = w.memory;
        if (!m.known()) continue;
        text += files::CsvField(w.learner) + QLatin1Char(',') + files::CsvField(w.english) + QLatin1Char(',') +
                QString::number(m.reviews()) + QLatin1Char(',') +
                UtcTextFromMSecs(m.lastReview().toMSecsSinceEpoch()) + QLatin1Char(',') +
                Digits10(m.state().stability) + QLatin1Char(',') +
                Digits10(m.state().difficulty) + QLatin1Char(',') +
                QString::number(m.scheduledDays()) + QLatin1Char(',') +
                UtcTextFromMSecs(m.due().toMSecsSinceEpoch()) + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QString ExportProgress(const QString& storePath, const QString& csvPath) {
    ProgressStore store(storePath);
    if (!store.OpenReadOnly()) return store.LastError();
    LocalDays days;
    const QByteArray bytes = ProgressCsv(LearnerWords(store.review().WordAnswers(), days));
    try {
        files::WriteReplace(csvPath, bytes);
    } catch (const StoreError& e) {
        return QStringLiteral("cannot write %1 (%2)").arg(csvPath, e.message());
    }
    return {};
}

}  // namespace ws
