// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/jetindexbuilder.h"

#include "jet/jetbytes.h"
#include "jet/jetpagesize.h"
#include "jet/jettext.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace ws::jet {

namespace {

// Turns rows into index keys and lays the entries out as a tree of pages. IndexKey and IndexEntry
// produce the bytes of one leaf entry; BuildIndexTree sorts such entries, lets Paginate cut them
// into groups that fit a page, and has IndexPage write each group. The last entry of each page
// then becomes an entry of the level above, until a single group is left for the root. Paginate
// and IndexPage must compute the shared prefix alike, or a group could overrun its page.
constexpr int kCapacity = kPageSize - kIndexEntriesStart;

int CommonPrefix(const QByteArray& a, const QByteArray& b) {
    const int n = static_cast<int>(std::min(a.size(), b.size()));
    int i = 0;
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

// Splits sorted entries into consecutive page-sized groups.
std::vector<std::vector<QByteArray>> Paginate(const std::vector<QByteArray>& entries) {
    std::vector<std::vector<QByteArray>> groups;
    std::vector<QByteArray> current;
    qsizetype lengths = 0;
    int prefix = 0;
    for (const QByteArray& e : entries) {
        if (e.size() > kCapacity) throw std::invalid_argument("index entry longer than a page");
        if (!current.empty()) {
            const int p = std::min(prefix, CommonPrefix(current.front(), e));
            const qsizetype count = static_cast<qsizetype>(current.size()) + 1;
            // Size with the candidate included: the first entry whole, the others less the shared
            // prefix. Three 9-byte entries sharing 5 bytes take 27 - 2 * 5 = 17; if the third
            // shares only 2, the second is shortened less as well and the sum is 27 - 2 * 2 = 23.
            const qsizetype bytes = lengths + e.size() - (count - 1) * p;
            if (bytes <= kCapacity) {
                current.push_back(e);
                lengths += e.size();
                prefix = p;
                continue;
            }
            groups.push_back(std::move(current));
            current.clear();
        }
        current.push_back(e);
        lengths = e.size();
        prefix = static_cast<int>(e.size());
    }
    // No entries still give one empty group, so an empty index gets a root page.
    if (!current.empty() || groups.empty()) groups.push_back(std::move(current));
    return groups;
}

QByteArray IndexPage(const std::vector<QByteArray>& entries, bool leaf, int level, uint32_t tdefPage,
                     uint32_t prev, uint32_t next) {
    QByteArray page(kPageSize, '\0');
    PutU8(page, 0, leaf ? 0x04 : 0x03);
    PutU8(page, 1, 0x01);
    PutU32(page, 4, tdefPage);
    PutU32(page, 12, prev);
    PutU32(page, 16, next);
    int prefix = entries.empty() ? 0 : static_cast<int>(entries.front().size());
    for (size_t i = 1; i < entries.size(); ++i) prefix = std::min(prefix, CommonPrefix(entries.front(), entries[i]));
    if (entries.size() < 2) prefix = 0;
    PutU16(page, 24, static_cast<uint16_t>(prefix));
    PutU8(page, 26, static_cast<uint8_t>(level));
    int at = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const QByteArray stored = i == 0 ? entries[i] : entries[i].mid(prefix);
        page.replace(kIndexEntriesStart + at, stored.size(), stored);
        // On a full page `at` ends at 3616, whose bit falls in byte 0x1B + 452 = 479, the last one
        // before the entries at 0x1E0.
        at += static_cast<int>(stored.size());
        // Each boundary after an entry is marked, the end of the last one included.
        page[kIndexMaskStart + at / 8] = static_cast<char>(page[kIndexMaskStart + at / 8] | (1 << (at % 8)));
    }
    PutU16(page, 2, static_cast<uint16_t>(kCapacity - at));
    return page;
}

}  // namespace

QByteArray IndexKey(const Table& table, const Index& index, const Row& row) {
    QByteArray key;
    for (int col : index.columns) {
        const Column& c = table.columns[col];
        const Value& v = row[col];
        // A null is the byte 00 and a number starts with 7F, so nulls sort before numbers.
        if (std::holds_alternative<std::monostate>(v)) {
            key.append('\0');
            continue;
        }
        switch (c.type) {
        case ColumnType::Long:
            key.append('\x7F');
            // Flipping the sign bit makes signed order match byte order: -1 becomes 7F FF FF FF, 0
            // becomes 80 00 00 00 and 1 becomes 80 00 00 01.
            AppendBigEndian(key, static_cast<uint32_t>(std::get<int64_t>(v)) ^ 0x80000000u, 4);
            break;
        case ColumnType::Integer:
            key.append('\x7F');
            AppendBigEndian(key, (static_cast<uint32_t>(std::get<int64_t>(v)) & 0xFFFF) ^ 0x8000u, 2);
            break;
        case ColumnType::Text:
            key.append(GeneralTextKey(std::get<QString>(v)));
            break;
        default:
            throw std::invalid_argument("no index key encoding for this column type");
        }
    }
    return key;
}

QByteArray IndexEntry(const QByteArray& key, uint32_t page, uint8_t row) {
    QByteArray e = key;
    // Only the low 24 bits of the page number are kept. Rows with equal keys still get distinct
    // entries, ordered by page and then by row.
    AppendBigEndian(e, page, 3);
    e.append(static_cast<char>(row));
    return e;
}

IndexTree BuildIndexTree(std::vector<QByteArray> entries, uint32_t tdefPage, uint32_t rootPage,
                         const std::function<uint32_t()>& allocate) {
    // Keys sort as unsigned bytes.
    std::sort(entries.begin(), entries.end(), [](const QByteArray& a, const QByteArray& b) {
        const int c = std::memcmp(a.constData(), b.constData(), static_cast<size_t>(std::min(a.size(), b.size())));
        return c != 0 ? c < 0 : a.size() < b.size();
    });
    IndexTree tree;
    int level = 0;
    std::vector<QByteArray> current = std::move(entries);
    for (;;) {
        const auto groups = Paginate(current);
        const bool leaf = level == 0;
        if (groups.size() == 1) {
            tree.pages[rootPage] = IndexPage(groups.front(), leaf, level, tdefPage, 0, 0);
            return tree;
        }
        std::vector<uint32_t> numbers;
        // Numbers are taken for the whole level first, since each page stores the number of its
        // next neighbour.
        for (size_t i = 0; i < groups.size(); ++i) numbers.push_back(allocate());
        std::vector<QByteArray> parents;
        for (size_t i = 0; i < groups.size(); ++i) {
            const uint32_t prev = i == 0 ? 0 : numbers[i - 1];
            const uint32_t next = i + 1 == groups.size() ? 0 : numbers[i + 1];
            tree.pages[numbers[i]] = IndexPage(groups[i], leaf, level, tdefPage, prev, next);
            // A 9-byte leaf entry (5 of key, 4 of address) grows to 13 bytes at level 1 and stays
            // at 13 higher up, where the old pointer is swapped for the new one.
            QByteArray up = groups[i].back();
            if (!leaf) up.chop(4);  // a node entry's own child pointer is replaced below
            AppendBigEndian(up, numbers[i], 4);
            parents.push_back(up);
        }
        current = std::move(parents);
        ++level;
    }
}

}  // namespace ws::jet
