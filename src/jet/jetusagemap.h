// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Usage maps: which pages belong to a table, hold its free space, or (the global map on
// page 1) are free in the file. A map is a 69-byte row: type 0 holds a start page and a
// 512-page bitmap; type 1 lists up to 17 bitmap pages (type 05), each covering 32,736 pages.

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace ws::jet {

constexpr int kUsageMapRowSize = 69;
constexpr uint32_t kInlineMapPages = (kUsageMapRowSize - 5) * 8;
constexpr uint32_t kBitmapPagePages = (4096 - 4) * 8;

struct UsageMap {
    QByteArray row;
    std::map<uint32_t, QByteArray> bitmapPages;  // type 05 pages it needs
};

// The map of a table or column: bits set for `pages`.
UsageMap OwnedPagesMap(const std::vector<uint32_t>& pages, const std::function<uint32_t()>& allocate);

// Number of bitmap pages the global map needs for a file of `totalPages` pages besides them.
int GlobalMapPagesNeeded(uint32_t totalPages);

// The global map of a file whose pages below `totalPages` are all in use: bits are set for
// free pages, and every page past the end counts as free. `bitmapPages` are the numbers of
// the type 05 pages to use (GlobalMapPagesNeeded of them, already counted in totalPages).
UsageMap GlobalMap(uint32_t totalPages, const std::vector<uint32_t>& bitmapPages);

}  // namespace ws::jet
