// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Table definition pages (type 02): counts, column blocks and names, index blocks and
// names, and the usage maps of the long-value columns.

#include "jet/jetrowcodec.h"
#include "jet/jetschema.h"

#include <QByteArray>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace ws::jet {

// Where the definition's pointers lead; map pointers are row addresses (page << 8 | row).
struct DefinitionLinks {
    uint32_t rowCount = 0;
    uint32_t usedPagesMap = 0;
    uint32_t freePagesMap = 0;
    std::vector<uint32_t> indexMaps;   // per index
    std::vector<uint32_t> indexRoots;  // per index: root page
    std::map<int, std::pair<uint32_t, uint32_t>> longValueMaps;  // column -> used, free
};

constexpr uint32_t kDefinitionTag = 1625;
constexpr uint32_t kIndexColumnsTag = 1923;

// Throws std::invalid_argument when the definition does not fit one page.
QByteArray TableDefinitionPage(const Table& table, const RowLayout& layout, const DefinitionLinks& links);

}  // namespace ws::jet
