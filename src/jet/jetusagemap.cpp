// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/jetusagemap.h"

#include "jet/jetbytes.h"
#include "jet/jetpagesize.h"

#include <algorithm>

namespace ws::jet {

namespace {

// Builds usage maps as a fixed-size row, with separate bitmap pages when the inline bitmap is too
// small. Table maps set bits for the pages given, while the global map sets them for pages at or
// past the end of the file. The caller supplies the numbers of the bitmap pages and gets their
// contents back keyed by number.
void SetBit(QByteArray& b, int at, uint32_t bit) {
    // Bits count from the lowest of each byte: bit 10 sets 0x04 in the second byte.
    b[at + static_cast<int>(bit / 8)] = static_cast<char>(b[at + static_cast<int>(bit / 8)] | (1 << (bit % 8)));
}

QByteArray BitmapPage() {
    QByteArray page(kPageSize, '\0');
    PutU8(page, 0, 0x05);
    PutU8(page, 1, 0x01);
    return page;
}

}  // namespace

UsageMap OwnedPagesMap(const std::vector<uint32_t>& pages, const std::function<uint32_t()>& allocate) {
    UsageMap map;
    map.row = QByteArray(kUsageMapRowSize, '\0');
    if (pages.empty()) return map;
    const auto [lo, hi] = std::minmax_element(pages.begin(), pages.end());
    if (*hi - *lo < kInlineMapPages) {
        // Small files start the map at page 0, as Access does.
        const uint32_t start = *hi < kInlineMapPages ? 0 : *lo;
        PutU32(map.row, 1, start);
        for (uint32_t p : pages) SetBit(map.row, 5, p - start);
        return map;
    }
    PutU8(map.row, 0, 0x01);
    std::map<uint32_t, uint32_t> slotPage;  // slot -> bitmap page number
    for (uint32_t p : pages) {
        // Page 40000 falls in slot 1, bit 7264. A bitmap page is allocated when its slot is first
        // met, and untouched slots keep 0.
        const uint32_t slot = p / kBitmapPagePages;
        auto it = slotPage.find(slot);
        if (it == slotPage.end()) {
            it = slotPage.emplace(slot, allocate()).first;
            map.bitmapPages[it->second] = BitmapPage();
            PutU32(map.row, 1 + 4 * static_cast<int>(slot), it->second);
        }
        SetBit(map.bitmapPages[it->second], 4, p % kBitmapPagePages);
    }
    return map;
}

int GlobalMapPagesNeeded(uint32_t totalPages) {
    if (totalPages <= kInlineMapPages) return 0;
    // The bitmap pages themselves are pages of the file.
    uint32_t n = 1;
    while (static_cast<uint64_t>(n) * kBitmapPagePages < static_cast<uint64_t>(totalPages) + n) ++n;
    return static_cast<int>(n);
}

UsageMap GlobalMap(uint32_t totalPages, const std::vector<uint32_t>& bitmapPages) {
    UsageMap map;
    map.row = QByteArray(kUsageMapRowSize, '\0');
    if (bitmapPages.empty()) {
        for (uint32_t p = totalPages; p < kInlineMapPages; ++p) SetBit(map.row, 5, p);
        return map;
    }
    PutU8(map.row, 0, 0x01);
    for (size_t i = 0; i < bitmapPages.size(); ++i) {
        QByteArray page = BitmapPage();
        const uint32_t first = static_cast<uint32_t>(i) * kBitmapPagePages;
        for (uint32_t bit = 0; bit < kBitmapPagePages; ++bit)
            if (first + bit >= totalPages) SetBit(page, 4, bit);
        map.bitmapPages[bitmapPages[i]] = page;
        PutU32(map.row, 1 + 4 * static_cast<int>(i), bitmapPages[i]);
    }
    return map;
}

}  // namespace ws::jet
