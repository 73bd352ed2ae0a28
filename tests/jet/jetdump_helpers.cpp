// SPDX-License-Identifier: GPL-3.0-or-later
#include "jetdump.h"

#include "jet/jettext.h"
#include "jet/jet4header.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace ws::test {

namespace {

// Decodes a Jet 4 file held in memory as 4096-byte pages, whose numbers are little-endian. The
// constructor loads the bytes and everything else is worked out from them on each call, so nothing
// is cached and calls may come in any order. Reading a table goes from its definition page to its
// usage map, then to the data pages marked there and the rows on them. A table is found by name
// through the catalog, which is itself read as an ordinary table.
uint16_t U16(const QByteArray& b, int at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
uint32_t U32(const QByteArray& b, int at) { return U16(b, at) | (static_cast<uint32_t>(U16(b, at + 2)) << 16); }

QString Ucs2(const QByteArray& b, int at, int bytes) {
    QString s;
    for (int i = 0; i + 1 < bytes; i += 2) s.append(QChar(U16(b, at + i)));
    return s;
}

}  // namespace

// The match is exact, case included. The pointer leads into columns, so it lasts only as long as
// this definition and its vector stay unchanged.
const JetColumn* JetTableDef::Column(const QString& name) const {
    for (const JetColumn& c : columns)
        if (c.name == name) return &c;
    return nullptr;
}

// A file that cannot be opened leaves data_ empty, which ok() reports.
JetDump::JetDump(const QString& path) {
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) data_ = f.readAll();
}

QByteArray JetDump::PlainHeader() const {
    QByteArray h = Page(0);
    jet4::ToggleHeaderRc4(h);
    return h;
}

JetTableDef JetDump::TableDef(uint32_t page) const {
    QByteArray b = Page(page);
    // A long definition runs on over chained pages. Dropping the 8-byte head of each later page
    // makes one continuous buffer, so byte 4096 of b is byte 8 of the second page.
    for (uint32_t next = U32(b, 4); next != 0; next = U32(Page(next), 4)) b += Page(next).mid(8);
    JetTableDef t;
    t.page = page;
    t.rowCount = U32(b, 16);
    t.autoNumber = U32(b, 20);
    t.tableType = static_cast<uint8_t>(b[40]);
    t.maxColumns = U16(b, 41);
    t.varColumns = U16(b, 43);
    const int nCols = U16(b, 45);
    const int nIdx = static_cast<int>(U32(b, 47));
    const int nReal = static_cast<int>(U32(b, 51));
    t.usedMap = U32(b, 55);
    t.freeMap = U32(b, 59);
    // The sections have no offsets of their own, so this cursor must pass through them in file
    // order. With 2 real indexes and 3 columns, the column records start at 63 + 24 = 87 and the
    // names at 87 + 75 = 162.
    int o = 63;
    for (int i = 0; i < nReal; ++i, o += 12) t.indexRowCounts.push_back(U32(b, o + 4));
    for (int i = 0; i < nCols; ++i, o += 25) {
        JetColumn c;
        c.type = static_cast<uint8_t>(b[o]);
        c.number = U16(b, o + 5);
        c.varOffset = U16(b, o + 7);
        c.id = U16(b, o + 9);
        c.misc = U16(b, o + 11);
        c.flags = static_cast<uint8_t>(b[o + 15]);
        c.extFlags = static_cast<uint8_t>(b[o + 16]);
        c.fixedOffset = U16(b, o + 21);
        c.length = U16(b, o + 23);
        t.columns.push_back(c);
    }
    // Names follow after all the column records, in the same order, each behind its length in
    // bytes: "id" has length 4 and moves the cursor by 6.
    for (JetColumn& c : t.columns) {
        const int len = U16(b, o);
        c.name = Ucs2(b, o + 2, len);
        o += 2 + len;
    }
    for (int i = 0; i < nReal; ++i, o += 52) {
        JetRealIndex x;
        // There are ten fixed slots of three bytes, number then order; 0xFFFF marks an unused one.
        for (int k = 0; k < 10; ++k) {
            const int col = U16(b, o + 4 + 3 * k);
            if (col != 0xFFFF) x.columns.push_back({col, static_cast<uint8_t>(b[o + 6 + 3 * k])});
        }
        x.usedMap = U32(b, o + 34);
        x.firstPage = U32(b, o + 38);
        x.flags = static_cast<uint8_t>(b[o + 46]);
        t.realIndexes.push_back(x);
    }
    for (int i = 0; i < nIdx; ++i, o += 28) {
        JetLogicalIndex x;
        x.number = static_cast<int>(U32(b, o + 4));
        x.real = static_cast<int>(U32(b, o + 8));
        x.type = static_cast<uint8_t>(b[o + 23]);
        t.logicalIndexes.push_back(x);
    }
    for (JetLogicalIndex& x : t.logicalIndexes) {
        const int len = U16(b, o);
        x.name = Ucs2(b, o + 2, len);
        o += 2 + len;
    }
    return t;
}

// Rows fill the page from its end downwards, so a row ends where the one before it starts. With
// offsets 4000 and 3950, row 1 is the 50 bytes from 3950. The mask strips the flag bits kept above
// the offset.
QByteArray JetDump::Row(uint32_t page, int row) const {
    const QByteArray p = Page(page);
    const int start = U16(p, 14 + 2 * row) & 0x1FFF;
    const int end = row == 0 ? 4096 : (U16(p, 14 + 2 * (row - 1)) & 0x1FFF);
    return p.mid(start, end - start);
}

std::vector<uint32_t> JetDump::MapPages(uint32_t pointer) const {
    // The low byte of the pointer is the row and the rest the page: 0x0301 is row 1 on page 3.
    const QByteArray map = Row(pointer >> 8, static_cast<int>(pointer & 0xFF));
    std::vector<uint32_t> pages;
    if (map.isEmpty()) return pages;
    if (map[0] == 0) {
        // Inline form: the bits count from a start page. With start 512, bit 88 marks page 600.
        const uint32_t start = U32(map, 1);
        for (int bit = 0; bit < (map.size() - 5) * 8; ++bit)
            if (map[5 + bit / 8] & (1 << (bit % 8))) pages.push_back(start + static_cast<uint32_t>(bit));
        return pages;
    }
    // Otherwise the row lists bitmap pages, each covering 4092 * 8 = 32736 pages. Bit 7264 in slot
    // 1 marks page 40000. An empty slot still takes up its range.
    for (int slot = 0; 1 + 4 * slot + 4 <= map.size(); ++slot) {
        const uint32_t bitmap = U32(map, 1 + 4 * slot);
        if (bitmap == 0) continue;
        const QByteArray p = Page(bitmap);
        for (int bit = 0; bit < (4096 - 4) * 8; ++bit)
            if (p[4 + bit / 8] & (1 << (bit % 8))) pages.push_back(static_cast<uint32_t>(slot) * 32736 + bit);
    }
    return pages;
}

std::vector<uint32_t> JetDump::GlobalFreePages() const { return MapPages(1u << 8); }

std::vector<JetRow> JetDump::Rows(const JetTableDef& t) const {
    // Definitions keep stored order, but values go out by column number. Place and number agree
    // only while the numbers run from 0 without gaps.
    std::vector<JetColumn> byNumber = t.columns;
    std::sort(byNumber.begin(), byNumber.end(), [](const JetColumn& a, const JetColumn& b) { return a.number < b.number; });
    std::vector<JetRow> rows;
    for (uint32_t page : MapPages(t.usedMap)) {
        const QByteArray p = Page(page);
        // Skips marked pages that are not data pages or that name another table as owner.
        if (p[0] != 0x01 || U32(p, 4) != t.page) continue;
        for (int r = 0; r < U16(p, 12); ++r) {
            if (U16(p, 14 + 2 * r) & 0xC000) continue;  // deleted or moved
            const QByteArray b = Row(page, r);
            JetRow row{page, r, {}};
            const int n = U16(b, 0);
            const int maskBytes = (n + 7) / 8;
            const QByteArray mask = b.right(maskBytes);
            // The tail of a row is read backwards: null mask, variable count, then the start
            // offsets, slot 0 nearest the count. In a 100-byte row with one mask byte, the count
            // is at 97, slot 0 at 95 and slot 1 at 93.
            const int varCount = t.varColumns ? U16(b, b.size() - maskBytes - 2) : 0;
            auto present = [&](int col) { return (mask[col / 8] >> (col % 8)) & 1; };
            auto varStart = [&](int slot) { return U16(b, b.size() - maskBytes - 4 - 2 * slot); };
            const int eod = t.varColumns ? U16(b, b.size() - maskBytes - 4 - 2 * varCount) : 0;
            for (const JetColumn& c : byNumber) {
                QVariant v;
                // For this type the mask bit is the value itself, so it never comes out null.
                if (c.type == 0x01) {
                    v = static_cast<bool>(present(c.number));
                } else if (present(c.number)) {
                    if (c.flags & 0x01) {
                        // Fixed offsets count from after the two-byte column count. A fixed type
                        // not handled below stays an invalid QVariant, just like a null.
                        const int at = 2 + c.fixedOffset;
                        if (c.type == 0x03) v = static_cast<int16_t>(U16(b, at));
                        else if (c.type == 0x04) v = static_cast<int32_t>(U32(b, at));
                        else if (c.type == 0x02) v = static_cast<uint8_t>(b[at]);
                        else if (c.type == 0x08) {
                            double d;
                            std::memcpy(&d, b.constData() + at, 8);
                            v = d;
                        }
                    } else if (c.varOffset < varCount) {
                        // The last slot has no successor, so it ends at the end-of-data offset.
                        const int from = varStart(c.varOffset);
                        const int to = c.varOffset + 1 < varCount ? varStart(c.varOffset + 1) : eod;
                        // Types 0x0B and 0x0C start with a 12-byte head whose top length bit says
                        // the data follows in the row; otherwise a placeholder text is returned.
                        const QByteArray raw = b.mid(from, to - from);
                        if (c.type == 0x0A) v = jet::DecodeText(raw);
                        else if ((c.type == 0x0B || c.type == 0x0C) && raw.size() >= 12 && (U32(raw, 0) & 0x80000000u))
                            v = raw.mid(12);  // kept inside the row
                        else if (c.type == 0x0B || c.type == 0x0C) v = QStringLiteral("(long value page)");
                        else v = raw;
                    }
                }
                row.values.push_back(v);
            }
            rows.push_back(row);
        }
    }
    return rows;
}

std::vector<QByteArray> JetDump::IndexEntries(const JetRealIndex& index, std::vector<int>* levels) const {
    // Entries of one index page, prefixes restored.
    auto entriesOf = [&](const QByteArray& p) {
        std::vector<QByteArray> out;
        const int prefix = U16(p, 24);
        int start = 0x1E0;
        QByteArray first;
        // A set bit n means an entry ends at 0x1E0 + n. Bits 9 and 14 give entries of 9 and 5
        // stored bytes; with a prefix of 4 the second is restored to 9. The first is stored whole
        // and supplies the prefix.
        for (int pos = 0x1E0 + 1; pos < 4096; ++pos) {
            const int bit = pos - 0x1E0;
            if (!(p[0x1B + bit / 8] & (1 << (bit % 8)))) continue;
            QByteArray e = p.mid(start, pos - start);
            if (out.empty()) first = e;
            else e = first.left(prefix) + e;
            out.push_back(e);
            start = pos;
        }
        return out;
    };
    std::vector<QByteArray> leaves;
    uint32_t page = index.firstPage;
    QByteArray p = Page(page);
    while (p[0] == 0x03) {  // down the leftmost path
        if (levels) levels->push_back(static_cast<uint8_t>(p[26]));
        const auto es = entriesOf(p);
        if (es.empty()) return leaves;
        // The child's page number is the last four bytes, high byte first, unlike the other
        // numbers: 00 00 01 2c is page 300.
        const QByteArray& e = es.front();
        page = (static_cast<uint8_t>(e[e.size() - 4]) << 24) | (static_cast<uint8_t>(e[e.size() - 3]) << 16) |
               (static_cast<uint8_t>(e[e.size() - 2]) << 8) | static_cast<uint8_t>(e[e.size() - 1]);
        p = Page(page);
    }
    for (;;) {
        if (levels) levels->push_back(static_cast<uint8_t>(p[26]));
        for (const QByteArray& e : entriesOf(p)) leaves.push_back(e);
        // Leaves are chained, so the nodes are not needed again; 0 ends the chain.
        const uint32_t next = U32(p, 16);
        if (next == 0) break;
        p = Page(next);
    }
    return leaves;
}

std::vector<JetRow> JetDump::CatalogRows() const { return Rows(TableDef(2)); }

std::optional<JetTableDef> JetDump::TableNamed(const QString& name) const {
    // Catalog values are taken by position: 2 is the name, 3 must be 1 for a table, and 0 is the
    // page of its definition.
    for (const JetRow& r : CatalogRows())
        if (r.values[2].toString() == name && r.values[3].toInt() == 1) return TableDef(r.values[0].toUInt());
    return std::nullopt;
}

}  // namespace ws::test
