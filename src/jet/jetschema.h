// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The in-memory description of a Jet 4 table that the writer lays out: columns, indexes
// and rows.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

namespace ws::jet {

enum class ColumnType : uint8_t {
    Boolean = 0x01,
    Byte = 0x02,
    Integer = 0x03,  // 16-bit
    Long = 0x04,     // 32-bit
    DateTime = 0x08,
    Binary = 0x09,
    Text = 0x0A,
    Ole = 0x0B,
    Memo = 0x0C,
};

// Column flag bits of the table definition.
enum ColumnFlag : uint8_t {
    kFixedLength = 0x01,
    kUpdatable = 0x02,
    kAutoLong = 0x04,
    kMaintainedByEngine = 0x10,  // set on every column of the system catalog tables
    kHoldsSid = 0x20,
};
constexpr uint8_t kCompressedUnicode = 0x01;  // extended flag: text stored compressed

struct Column {
    QString name;
    ColumnType type = ColumnType::Long;
    uint16_t length = 0;  // bytes; 0 for memo and OLE
    uint8_t flags = 0;
    uint8_t extFlags = 0;

    bool IsFixed() const { return flags & kFixedLength; }
    bool IsLongValue() const { return type == ColumnType::Memo || type == ColumnType::Ole; }
    bool IsTextual() const { return type == ColumnType::Text || type == ColumnType::Memo; }
};

struct Index {
    QString name;
    std::vector<int> columns;  // column numbers, all ascending
    uint8_t flags = 0;         // unique 0x01, ignore nulls 0x02, required 0x08; 0x80 always
    bool primaryKey = false;
};

// Null, a whole number (Boolean, Byte, Integer, Long), a date (days since 1899-12-30),
// text, or bytes (Binary, OLE).
using Value = std::variant<std::monostate, int64_t, double, QString, QByteArray>;
using Row = std::vector<Value>;

struct Table {
    QString name;
    bool system = false;
    std::vector<Column> columns;  // in column-number order
    std::vector<Index> indexes;   // in index-number order
    std::vector<Row> rows;
    // Access writes the column and index blocks of its own catalog tables sorted by name,
    // and those of user tables in column order.
    bool definitionSortedByName = false;
};

}  // namespace ws::jet
