// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/progressexport.h"

#include "files/csvfile.h"
#include "files/durablewrite.h"
#include "progress/reviewreads.h"
#include "progress/timetext.h"

#include <QCoreApplication>

namespace ws {

namespace {

// Trailing zeros kept, so every value shows its ten significant digits.
QString Digits10(double x) { return QString::asprintf("%#.10g", x); }

}  // namespace

// Folds a store's answers into word memories and writes them out as CSV. ExportProgress reads
// everything into a WordBook, has ProgressCsv build the bytes in memory, and only then touches the
// target. ProgressCsv writes up to two rows per learner and word, spelling before recognition, and
// with no words it still yields the byte-order mark and the header.
QByteArray ProgressCsv(const std::vector<LearnerWord>& words) {
    QString text = QStringLiteral(
        "learner,english,memory,reviews,last_review,stability,difficulty,scheduled_days,due,"
        "due_day\r\n");
    for (const LearnerWord& w : words) {
        for (MemoryKind kind : {MemoryKind::Spelling, MemoryKind::Recognition}) {
            const WordMemory& m = w.memory(kind);
            // A memory that is not known has no state to print, so a word practised only in
            // spelling gets one row.
            if (!m.known()) continue;
            text += files::CsvField(w.learner) + QLatin1Char(',') + files::CsvField(w.english) +
                    QLatin1Char(',') + MemoryCode(kind) + QLatin1Char(',') +
                    QString::number(m.reviews()) + QLatin1Char(',') +
                    UtcTextFromMSecs(m.lastReview().toMSecsSinceEpoch()) + QLatin1Char(',') +
                    Digits10(m.state().stability) + QLatin1Char(',') +
                    Digits10(m.state().difficulty) + QLatin1Char(',') +
                    QString::number(m.scheduledDays()) + QLatin1Char(',') +
                    UtcTextFromMSecs(m.due().toMSecsSinceEpoch()) + QLatin1Char(',') +
                    m.dueDay().toString(Qt::ISODate) + QStringLiteral("\r\n");
        }
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

// Each failure returns its own message: opening, reading, or writing. The first two return before
// the write, so an existing file at `csvPath` stays as it was.
QString ExportProgress(const QString& storePath, const QString& csvPath) {
    ProgressStore store(storePath);
    if (!store.OpenReadOnly()) return store.LastError();
    // Folded as they are read: a year of answers is a few thousand words, never a list of
    // every answer.
    LocalDays days;
    WordBook book;
    // Taken once, so that every answer is folded against the same moment however long the read
    // lasts.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // A read that fails midway leaves a partly filled book, which is dropped instead of exported.
    if (!store.review().EachWordAnswer([&](const WordAnswer& a) { book.Add(a, days, now); }))
        return QCoreApplication::translate("review", "cannot read %1").arg(store.Where());
    const QByteArray bytes = ProgressCsv(book.Sorted());
    try {
        files::WriteReplace(csvPath, bytes);
    } catch (const StoreError& e) {
        return QCoreApplication::translate("review", "cannot write %1 (%2)").arg(csvPath, e.message());
    }
    return {};
}

}  // namespace ws
