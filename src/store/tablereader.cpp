// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/tablereader.h"

#include "store/storeerror.h"

#include <QCoreApplication>

namespace ws {

// The first column whose name matches gives the index into values; a Null there comes back as
// nullopt, and a column beyond the end of values counts as missing.
const std::optional<QString>& DbRow::value(const QString& column) const {
    for (qsizetype i = 0; i < columns.size() && i < static_cast<qsizetype>(values.size()); ++i)
        if (columns[i].compare(column, Qt::CaseInsensitive) == 0) return values[i];
    throw StoreError(
        QCoreApplication::translate("store", "Item not found in this collection: no column \"%1\".").arg(column));
}

}  // namespace ws
