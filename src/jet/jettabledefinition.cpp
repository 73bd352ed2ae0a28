// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/jettabledefinition.h"

#include "jet/jetbytes.h"
#include "jet/jetpagesize.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace ws::jet {

namespace {

// Builds a one-page table definition by appending its fields in order to a growing byte array.
// Columns and indexes may be written by number or by name, so their blocks carry their own numbers
// and the name lists repeat the order of the blocks. Placements come from the layout and page
// pointers from the links, both looked up by the table's own column and index numbers, so both
// must describe this same table. Free space and length start as zero and are patched when the
// content is complete.
constexpr uint16_t kGeneralSortOrder = 0x0409;

// The length counts bytes, not characters: "ID" gives 4, then the units 0x0049 and 0x0044.
void AppendName(QByteArray& out, const QString& name) {
    AppendU16(out, static_cast<uint16_t>(name.size() * 2));
    for (QChar ch : name) AppendU16(out, ch.unicode());
}

template <typename T>
std::vector<int> DefinitionOrder(const std::vector<T>& items, bool byName) {
    // Holds item numbers, not items: names "b", "a" sorted give {1, 0}. Equal names keep their
    // number order, and upper case sorts before lower case.
    std::vector<int> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    if (byName)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return items[a].name < items[b].name; });
    return order;
}

}  // namespace

QByteArray TableDefinitionPage(const Table& table, const RowLayout& layout, const DefinitionLinks& links) {
    const auto columnOrder = DefinitionOrder(table.columns, table.definitionSortedByName);
    const auto indexOrder = DefinitionOrder(table.indexes, table.definitionSortedByName);
    const auto nCols = static_cast<uint16_t>(table.columns.size());
    const auto nIdx = static_cast<uint32_t>(table.indexes.size());

    QByteArray d;
    AppendU8(d, 0x02);
    AppendU8(d, 0x01);
    AppendU16(d, 0);  // free space, set below
    AppendU32(d, 0);  // no continuation page
    AppendU32(d, 0);  // definition length, set below
    AppendU32(d, kDefinitionTag);
    AppendU32(d, links.rowCount);
    AppendU32(d, 0);  // no autonumber column
    AppendU8(d, 0x01);
    d.append(QByteArray(3 + 4 + 8, '\0'));
    AppendU8(d, table.system ? 0x53 : 0x4E);
    AppendU16(d, nCols);
    AppendU16(d, static_cast<uint16_t>(layout.varCount));
    AppendU16(d, nCols);
    AppendU32(d, nIdx);
    AppendU32(d, nIdx);
    AppendU32(d, links.usedPagesMap);
    AppendU32(d, links.freePagesMap);
    for (uint32_t i = 0; i < nIdx; ++i) {
        AppendU32(d, 0);
        AppendU32(d, links.rowCount);
        AppendU32(d, 0);
    }
    for (int i : columnOrder) {
        const Column& c = table.columns[i];
        const ColumnPlacement& p = layout.columns[i];
        AppendU8(d, static_cast<uint8_t>(c.type));
        AppendU32(d, kDefinitionTag);
        AppendU16(d, static_cast<uint16_t>(i));
        // The same field has two meanings: a variable column stores its slot in the offset table,
        // a fixed one how many variable columns precede it.
        AppendU16(d, static_cast<uint16_t>(c.IsFixed() ? p.varBefore : p.varIndex));
        AppendU16(d, static_cast<uint16_t>(table.system ? 0 : i));  // id given at creation
        AppendU16(d, kGeneralSortOrder);
        AppendU16(d, 0);
        AppendU8(d, c.flags);
        AppendU8(d, c.extFlags);
        AppendU32(d, 0);
        AppendU16(d, static_cast<uint16_t>(c.IsFixed() ? p.fixedOffset : 0));
        AppendU16(d, c.length);
    }
    for (int i : columnOrder) AppendName(d, table.columns[i].name);
    // These blocks stay in index-number order even when the names are sorted, because the blocks
    // after them refer to them by number.
    for (uint32_t i = 0; i < nIdx; ++i) {
        const Index& x = table.indexes[i];
        AppendU32(d, kIndexColumnsTag);
        // There are ten slots whatever the index uses; columns {2, 0} fill two, and the other
        // eight hold 0xFFFF.
        for (int k = 0; k < 10; ++k) {
            const bool used = k < static_cast<int>(x.columns.size());
            AppendU16(d, used ? static_cast<uint16_t>(x.columns[k]) : 0xFFFF);
            AppendU8(d, used ? 0x01 : 0x00);  // ascending
        }
        AppendU32(d, links.indexMaps.at(i));
        AppendU32(d, links.indexRoots.at(i));
        AppendU32(d, 0);
        AppendU8(d, x.flags);
        d.append(QByteArray(5, '\0'));
    }
    for (int i : indexOrder) {
        AppendU32(d, kDefinitionTag);
        AppendU32(d, static_cast<uint32_t>(i));
        AppendU32(d, static_cast<uint32_t>(i));  // its own physical index
        AppendU8(d, 0);
        AppendU32(d, 0xFFFFFFFFu);  // not a foreign key
        AppendU32(d, 0);
        AppendU8(d, 0x04);
        AppendU8(d, 0x04);
        AppendU8(d, table.indexes[i].primaryKey ? 0x01 : 0x00);
        AppendU32(d, 0);
    }
    for (int i : indexOrder) AppendName(d, table.indexes[i].name);
    for (int i : columnOrder) {
        const auto it = links.longValueMaps.find(i);
        if (it == links.longValueMaps.end()) continue;
        AppendU16(d, static_cast<uint16_t>(i));
        AppendU32(d, it->second.first);
        AppendU32(d, it->second.second);
    }
    // Ends the long-value list, and is written even when no column had an entry.
    AppendU16(d, 0xFFFF);

    if (d.size() + 8 > kPageSize) throw std::invalid_argument("table definition longer than a page");
    // Must come before the padding, while d.size() is still the content's length. The check above
    // keeps the subtraction from going below zero.
    PutU16(d, 2, static_cast<uint16_t>(kPageSize - d.size() - 8));
    PutU32(d, 8, static_cast<uint32_t>(d.size()));
    d.append(QByteArray(kPageSize - d.size(), '\0'));
    return d;
}

}  // namespace ws::jet
