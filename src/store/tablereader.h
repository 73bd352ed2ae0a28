// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ws {

// One row of a table or query; a Null value is std::nullopt (told apart from "").
struct DbRow {
    QStringList columns;
    std::vector<std::optional<QString>> values;

    // The named column (case-insensitive). Throws StoreError when there is no such column.
    const std::optional<QString>& value(const QString& column) const;
};

// Opens a plain Jet 4 database file, checks its header and password, and reads a table
// (`source` is a table name) or a select query (`source` starts with "select") row by row.
// Every failure throws StoreError with the underlying reason.
class TableReader {
public:
    virtual ~TableReader() = default;
    virtual std::vector<DbRow> Read(const QString& plainPath, const QString& password,
                                    const QString& source) = 0;
};

}  // namespace ws
