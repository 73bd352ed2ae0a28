// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/answerrow.h"

#include "progress/timetext.h"

#include <QVariant>

namespace ws {

// Reads an answer by column position: this list and the offsets from `first` in AnswerFromRow must
// keep the same order, so a query with five columns of its own in front passes 5.
QString AnswerColumns() {
    return QStringLiteral("a.answered_at, a.section, a.english, a.chinese, a.outcome,"
                          " a.seconds_left, a.familiar, a.uid");
}

Answer AnswerFromRow(const QSqlQuery& q, int first) {
    Answer a;
    a.time = UtcTimeFromText(q.value(first).toString());
    a.section = q.value(first + 1).toInt();
    a.english = q.value(first + 2).toString();
    a.chinese = q.value(first + 3).toString();
    // An unknown code reads as Wrong, so the row still yields an answer.
    a.outcome = OutcomeFromCode(q.value(first + 4).toString()).value_or(Outcome::Wrong);
    // NULL leaves secondsLeft unset, distinct from a stored 0.
    if (const QVariant left = q.value(first + 5); !left.isNull()) a.secondsLeft = left.toInt();
    a.familiar = q.value(first + 6).toInt() != 0;
    a.uid = q.value(first + 7).toString();
    return a;
}

}  // namespace ws
