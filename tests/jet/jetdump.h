// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small reader of Jet 4 files for the packer's tests: the same code dumps the packer's
// files and the real Access files, so that their catalogs can be compared field by field.
// It trusts the files it reads; only test data goes through it.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <vector>

namespace ws::test {

struct JetColumn {
    int type = 0, number = 0, id = 0, varOffset = 0, fixedOffset = 0, flags = 0, extFlags = 0, length = 0, misc = 0;
    QString name;
};

struct JetRealIndex {
    std::vector<std::pair<int, int>> columns;  // number, order
    int flags = 0;
    uint32_t usedMap = 0, firstPage = 0;
};

struct JetLogicalIndex {
    QString name;
    int number = 0, real = 0, type = 0;
};

struct JetTableDef {
    uint32_t page = 0;
    int tableType = 0, maxColumns = 0, varColumns = 0;
    uint32_t rowCount = 0, autoNumber = 0, usedMap = 0, freeMap = 0;
    std::vector<uint32_t> indexRowCounts;
    std::vector<JetColumn> columns;  // as stored
    std::vector<JetRealIndex> realIndexes;
    std::vector<JetLogicalIndex> logicalIndexes;  // as stored
    const JetColumn* Column(const QString& name) const;
};

struct JetRow {
    uint32_t page = 0;
    int row = 0;
    std::vector<QVariant> values;  // by column number; null is an invalid QVariant
};

class JetDump {
public:
    explicit JetDump(const QString& path);
    bool ok() const { return !data_.isEmpty(); }
    int PageCount() const { return static_cast<int>(data_.size() / 4096); }
    QByteArray Page(uint32_t n) const { return data_.mid(static_cast<qsizetype>(n) * 4096, 4096); }
    QByteArray PlainHeader() const;  // page 0 with its RC4 layer removed

    JetTableDef TableDef(uint32_t page) const;
    std::vector<uint32_t> MapPages(uint32_t rowPointer) const;  // pages a usage map marks
    std::vector<uint32_t> GlobalFreePages() const;
    std::vector<JetRow> Rows(const JetTableDef& t) const;  // through the table's usage map
    // Leaf entries (prefixes restored), in leaf order, with the level of every page walked.
    std::vector<QByteArray> IndexEntries(const JetRealIndex& index, std::vector<int>* levels = nullptr) const;

    // The catalog: MSysObjects on page 2, and the definition of a table it names.
    std::vector<JetRow> CatalogRows() const;
    std::optional<JetTableDef> TableNamed(const QString& name) const;

private:
    QByteArray Row(uint32_t page, int row) const;
    QByteArray data_;
};

}  // namespace ws::test
