// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/jet4writer.h"

#include "jet/jetbytes.h"
#include "jet/jetcatalog.h"
#include "jet/jetindexbuilder.h"
#include "jet/jetpagesize.h"
#include "jet/jetrowcodec.h"
#include "jet/jettabledefinition.h"
#include "jet/jetusagemap.h"

#include "jet/jet4header.h"


#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace ws::jet {

namespace {

constexpr int kDataHeader = 14;
constexpr int kMaxRowsPerPage = 255;  // row numbers are one byte wide

// The layout of one table in the file.
struct Placement {
    Table table;
    RowLayout layout;
    uint32_t definitionPage = 0;
    uint32_t mapPage = 0;
    std::vector<uint32_t> indexRoots;
    std::vector<std::vector<int>> pageRows;  // rows of each data page, in order
    std::vector<uint32_t> dataPages;
};

class PageSet {
public:
    uint32_t Allocate() {
        pages_.push_back(QByteArray());
        return static_cast<uint32_t>(pages_.size() - 1);
    }
    void Put(uint32_t page, QByteArray image) { pages_[page] = std::move(image); }
    uint32_t Count() const { return static_cast<uint32_t>(pages_.size()); }
    QByteArray Join() const {
        QByteArray file;
        file.reserve(static_cast<qsizetype>(pages_.size()) * kPageSize);
        for (const QByteArray& p : pages_) file.append(p.isEmpty() ? QByteArray(kPageSize, '\0') : p);
        return file;
    }

private:
    std::vector<QByteArray> pages_;
};

std::vector<std::vector<int>> PackRows(const std::vector<QByteArray>& rows) {
    std::vector<std::vector<int>> pages;
    int free = 0;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const int need = static_cast<int>(rows[i].size()) + 2;
        if (pages.empty() || need > free || static_cast<int>(pages.back().size()) >= kMaxRowsPerPage) {
            pages.emplace_back();
            free = kPageSize - kDataHeader;
        }
        pages.back().push_back(i);
        free -= need;
    }
    return pages;
}

// A data page (type 01): rows from the end of the page towards the header.
QByteArray DataPage(uint32_t owner, const std::vector<QByteArray>& rows) {
    QByteArray page(kPageSize, '\0');
    PutU8(page, 0, 0x01);
    PutU8(page, 1, 0x01);
    PutU32(page, 4, owner);
    PutU16(page, 12, static_cast<uint16_t>(rows.size()));
    int at = kPageSize;
    int used = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        at -= static_cast<int>(rows[i].size());
        page.replace(at, rows[i].size(), rows[i]);
        PutU16(page, kDataHeader + 2 * static_cast<int>(i), static_cast<uint16_t>(at));
        used += static_cast<int>(rows[i].size()) + 2;
    }
    PutU16(page, 2, static_cast<uint16_t>(kPageSize - kDataHeader - used));
    return page;
}

int FreeSpace(const QByteArray& dataPage) { return GetU16(dataPage, 2); }

QByteArray HeaderPage(const DatabaseOptions& options) {
    QByteArray h(kPageSize, '\0');
    std::memcpy(h.data(), jet4::kMagic, jet4::kMagicLength);
    PutU8(h, jet4::kVersionOffset, 0x01);  // Jet 4
    // The values Access 2000 keeps at the start of the encrypted region.
    const uint32_t lead[] = {0x100, 0x101, 2, 3, 4, 5};
    for (int i = 0; i < 6; ++i) PutU32(h, 0x18 + 4 * i, lead[i]);
    PutU16(h, 0x3C, 1252);        // code page
    PutU32(h, 0x3E, 0);           // no page encryption
    PutU32(h, 0x6A, 0x000011A6);  // as in every Access 2000 file seen
    PutU32(h, 0x6E, 0x0409);      // general sort order
    std::memcpy(h.data() + jet4::kCreationDateOffset, &options.creationDate, sizeof(double));
    jet4::WritePassword(h, options.password);
    PutU32(h, 0x98, 0x0654);
    std::memcpy(h.data() + 0x9C, "4.0", 4);
    for (int i = 0xE00; i < kPageSize; i += 2) PutU8(h, i + 1, 0x01);
    jet4::ToggleHeaderRc4(h);
    return h;
}

}  // namespace

double AccessDate(const QDateTime& when) {
    const QDateTime local = when.toLocalTime();
    const qint64 days = QDate(1899, 12, 30).daysTo(local.date());
    return static_cast<double>(days) + local.time().msecsSinceStartOfDay() / 86400000.0;
}

Jet4Writer::Jet4Writer(DatabaseOptions options) : options_(std::move(options)) {
    if (options_.password.size() > jet4::kPasswordBytes / 2)
        throw std::invalid_argument("a database password has at most 20 characters");
    if (options_.creationDate == 0) options_.creationDate = AccessDate(QDateTime::currentDateTime());
}

void Jet4Writer::AddTable(Table table) { tables_.push_back(std::move(table)); }

QByteArray Jet4Writer::Build() const {
    PageSet pages;
    pages.Allocate();  // 0: header
    pages.Allocate();  // 1: global usage map

    std::vector<Placement> placed;
    for (Table& t : SystemTables()) {
        Placement p;
        p.table = std::move(t);
        p.layout = LayoutRow(p.table);
        p.definitionPage = pages.Allocate();
        placed.push_back(std::move(p));
    }
    for (Placement& p : placed) {
        p.mapPage = pages.Allocate();
        for (size_t i = 0; i < p.table.indexes.size(); ++i) p.indexRoots.push_back(pages.Allocate());
    }

    auto encodeAll = [](const Placement& p) {
        std::vector<QByteArray> rows;
        rows.reserve(p.table.rows.size());
        for (const Row& r : p.table.rows) rows.push_back(EncodeRow(p.table, p.layout, r));
        return rows;
    };

    // The catalog's rows have the same size whatever the ids, so its pages can be counted
    // before the user tables' definition pages (the ids) are known.
    std::vector<UserTableEntry> entries;
    for (const Table& t : tables_) entries.push_back({t.name, 0});
    {
        Placement& catalog = placed[0];
        catalog.table.rows = CatalogRows(entries, options_.creationDate);
        catalog.pageRows = PackRows(encodeAll(catalog));
        for (size_t i = 0; i < catalog.pageRows.size(); ++i) catalog.dataPages.push_back(pages.Allocate());
    }

    for (size_t u = 0; u < tables_.size(); ++u) {
        Placement p;
        p.table = tables_[u];
        p.layout = LayoutRow(p.table);
        p.definitionPage = pages.Allocate();
        entries[u].definitionPage = p.definitionPage;
        p.mapPage = pages.Allocate();
        for (size_t i = 0; i < p.table.indexes.size(); ++i) p.indexRoots.push_back(pages.Allocate());
        p.pageRows = PackRows(encodeAll(p));
        for (size_t i = 0; i < p.pageRows.size(); ++i) p.dataPages.push_back(pages.Allocate());
        placed.push_back(std::move(p));
    }
    placed[0].table.rows = CatalogRows(entries, options_.creationDate);

    const auto allocate = [&pages] { return pages.Allocate(); };
    for (Placement& p : placed) {
        const std::vector<QByteArray> encoded = encodeAll(p);
        if (PackRows(encoded).size() != p.pageRows.size()) throw std::logic_error("catalog pages changed");
        // Rows and their addresses.
        std::vector<std::pair<uint32_t, uint8_t>> address(encoded.size());
        std::vector<uint32_t> freePages;
        int largest = 0;
        for (const QByteArray& r : encoded) largest = std::max(largest, static_cast<int>(r.size()));
        for (size_t k = 0; k < p.pageRows.size(); ++k) {
            std::vector<QByteArray> rows;
            for (size_t slot = 0; slot < p.pageRows[k].size(); ++slot) {
                const int r = p.pageRows[k][slot];
                rows.push_back(encoded[r]);
                address[r] = {p.dataPages[k], static_cast<uint8_t>(slot)};
            }
            QByteArray image = DataPage(p.definitionPage, rows);
            if (FreeSpace(image) >= largest + 2) freePages.push_back(p.dataPages[k]);
            pages.Put(p.dataPages[k], std::move(image));
        }

        DefinitionLinks links;
        links.rowCount = static_cast<uint32_t>(encoded.size());
        std::vector<QByteArray> maps;
        auto addMap = [&](const std::vector<uint32_t>& owned) {
            UsageMap m = OwnedPagesMap(owned, allocate);
            for (auto& [n, image] : m.bitmapPages) pages.Put(n, image);
            maps.push_back(m.row);
            return RowPointer(p.mapPage, static_cast<uint8_t>(maps.size() - 1));
        };
        links.usedPagesMap = addMap(p.dataPages);
        links.freePagesMap = addMap(freePages);
        for (size_t c = 0; c < p.table.columns.size(); ++c) {
            if (!p.table.columns[c].IsLongValue()) continue;
            // Long values are kept inside their rows, so these maps stay empty.
            const uint32_t used = addMap({});
            const uint32_t free = addMap({});
            links.longValueMaps[static_cast<int>(c)] = {used, free};
        }
        for (size_t i = 0; i < p.table.indexes.size(); ++i) {
            std::vector<QByteArray> keyed;
            keyed.reserve(encoded.size());
            for (size_t r = 0; r < p.table.rows.size(); ++r)
                keyed.push_back(IndexEntry(IndexKey(p.table, p.table.indexes[i], p.table.rows[r]),
                                           address[r].first, address[r].second));
            IndexTree tree = BuildIndexTree(std::move(keyed), p.definitionPage, p.indexRoots[i], allocate);
            std::vector<uint32_t> owned;
            for (auto& [n, image] : tree.pages) {
                owned.push_back(n);
                pages.Put(n, image);
            }
            links.indexMaps.push_back(addMap(owned));
            links.indexRoots.push_back(p.indexRoots[i]);
        }
        pages.Put(p.mapPage, DataPage(0, maps));
        pages.Put(p.definitionPage, TableDefinitionPage(p.table, p.layout, links));
    }

    std::vector<uint32_t> globalBitmaps;
    const int needed = GlobalMapPagesNeeded(pages.Count());
    for (int i = 0; i < needed; ++i) globalBitmaps.push_back(pages.Allocate());
    const UsageMap global = GlobalMap(pages.Count(), globalBitmaps);
    for (auto& [n, image] : global.bitmapPages) pages.Put(n, image);
    pages.Put(1, DataPage(1, {global.row, QByteArray(kUsageMapRowSize, '\0')}));
    pages.Put(0, HeaderPage(options_));
    return pages.Join();
}

}  // namespace ws::jet
