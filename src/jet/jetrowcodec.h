// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Row images of the Jet 4 data pages: column count, the fixed-length area, the variable
// values, the reversed offset table and the null mask.

#include "jet/jetschema.h"

#include <QByteArray>

#include <vector>

namespace ws::jet {

// Where each column lives in a row image.
struct ColumnPlacement {
    int fixedOffset = 0;   // within the fixed area (fixed columns)
    int varIndex = 0;      // slot in the offset table (variable columns)
    int varBefore = 0;     // variable columns with a lower number (the definition records it)
};

struct RowLayout {
    std::vector<ColumnPlacement> columns;
    int fixedSize = 0;
    int varCount = 0;
};

RowLayout LayoutRow(const Table& table);

// Throws std::invalid_argument for a value that does not fit its column.
QByteArray EncodeRow(const Table& table, const RowLayout& layout, const Row& row);

// The largest row image a data page can hold.
constexpr int kMaxRowSize = 4096 - 14 - 2;

}  // namespace ws::jet
