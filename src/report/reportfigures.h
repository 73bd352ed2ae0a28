// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the score report shows, as text: the unit table's cells, the names of activities and
// outcomes for a parent, and the words to practise. Plain functions over the store's rows.

#include "progress/progressstore.h"
#include "progress/reportreads.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ws {

QString ShareText(std::optional<double> share);  // "75%", or "—" when absent
QString UnitName(int book, int unit);
// A unit with its pack: an own pack's name goes before it ("三年级一班 · 第1册 第2单元");
// the sample pack's units, which every copy of the program has, keep the plain name.
QString UnitLabel(const UnitProgress& unit);
QString LocalTimeText(const QDateTime& utc);
QString ActivityName(Activity activity);
QString OutcomeName(Outcome outcome);

// The table's columns, and one unit's cells in the same order.
QStringList UnitColumns();
QStringList UnitCells(const UnitProgress& unit);
// "最近一次听写": the share, and for a round left early how many of the unit's words it covers.
QString DictationText(const UnitProgress& unit);

}  // namespace ws
