// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one reading of an `answer` row into an Answer: a query selects AnswerColumns() (over
// the table named `a`) and reads them back from where it put them.

#include "progress/answer.h"

#include <QSqlQuery>

namespace ws {

// "a.answered_at, a.section, a.english, a.chinese, a.outcome, a.seconds_left, a.familiar,
// a.uid": kAnswerColumns of them.
QString AnswerColumns();
inline constexpr int kAnswerColumns = 8;

Answer AnswerFromRow(const QSqlQuery& query, int first);

}  // namespace ws
