// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Index pages: leaf pages (type 04) hold one entry per row, the key bytes followed by the
// row's page (3 bytes) and row number (1 byte), big-endian; node pages (type 03) hold, for
// each child page, the child's last entry followed by the child's page number (4 bytes).
// Each page stores its first entry whole and the others without the prefix they all share
// with it; a bitmask at 0x1B marks where each further entry and the data end.

#include "jet/jetschema.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace ws::jet {

// Key bytes of `row` in `index` (ascending; a null column is the single byte 00).
QByteArray IndexKey(const Table& table, const Index& index, const Row& row);

// A leaf entry: key, then the row address.
QByteArray IndexEntry(const QByteArray& key, uint32_t page, uint8_t row);

constexpr int kIndexEntriesStart = 0x1E0;
constexpr int kIndexMaskStart = 0x1B;

struct IndexTree {
    std::map<uint32_t, QByteArray> pages;  // page number -> image
};

// Lays out the tree over `entries` (sorted here). The root is written to `rootPage`, which
// is a leaf when everything fits in one page; other pages come from `allocate`.
IndexTree BuildIndexTree(std::vector<QByteArray> entries, uint32_t tdefPage, uint32_t rootPage,
                         const std::function<uint32_t()>& allocate);

}  // namespace ws::jet
