// SPDX-License-Identifier: GPL-3.0-or-later
// The packer's catalog against the real Access files: the same reader dumps both, and a
// table of aspects says what must agree. What is specific to a file (its own tables, dates,
// security ids, Access's user-interface tables) is left out of the aspects.

#include "jetdump.h"
#include "packer_helpers.h"
#include "tempcontent.h"

#include "packer/worddatabases.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

// Compares databases written by WriteWordDatabase with files made by Access, by turning both into
// text. Each dump function renders one side of a JetDump as lines, Aspects pairs these functions
// with labels, and the parameterised test runs every aspect over both files and compares the
// strings. A table or index that is not found becomes the word "missing" in the text. Two further
// tests need no reference file and check the page maps and row counts of packed databases alone.
const QStringList kEngineObjects = {"Tables", "Databases", "Relationships", "MSysDb", "MSysObjects", "MSysACEs",
                                    "MSysQueries", "MSysRelationships", "DataAccessPages", "Forms", "Modules",
                                    "Reports", "Scripts", "SysRel", "SummaryInfo", "UserDefined"};
const QStringList kSystemTables = {"MSysObjects", "MSysACEs", "MSysQueries", "MSysRelationships"};

QString Hex(const QByteArray& b) { return QString::fromLatin1(b.toHex(' ')); }

// Columns and indexes are listed in the order the definition holds them, so a different order
// fails the comparison as well as a different value.
QString Definition(const JetDump& d, const QString& table) {
    const auto t = d.TableNamed(table);
    if (!t) return "missing";
    QStringList out{QStringLiteral("type %1 max %2 var %3").arg(t->tableType).arg(t->maxColumns).arg(t->varColumns)};
    for (const JetColumn& c : t->columns)
        out << QStringLiteral("col %1 type %2 num %3 offV %4 offF %5 flags %6 ext %7 len %8 misc %9")
                   .arg(c.name).arg(c.type).arg(c.number).arg(c.varOffset).arg(c.fixedOffset)
                   .arg(c.flags).arg(c.extFlags).arg(c.length).arg(c.misc);
    for (const JetRealIndex& x : t->realIndexes) {
        QStringList cols;
        // An index over column 2 with order 1 and column 3 with order 1 prints as 2/1,3/1.
        for (auto [n, order] : x.columns) cols << QStringLiteral("%1/%2").arg(n).arg(order);
        out << QStringLiteral("index (%1) flags %2").arg(cols.join(',')).arg(x.flags);
    }
    for (const JetLogicalIndex& x : t->logicalIndexes)
        out << QStringLiteral("logical %1 num %2 real %3 type %4").arg(x.name).arg(x.number).arg(x.real).arg(x.type);
    return out.join('\n');
}

QString EngineRows(const JetDump& d) {
    QStringList out;
    // The name in value 2 selects the row, which drops each file's own tables. Values 4 to 6 are
    // passed over, and the last one printed is value 7.
    for (const JetRow& r : d.CatalogRows())
        if (kEngineObjects.contains(r.values[2].toString()))
            out << QStringLiteral("%1 %2 %3 %4 %5").arg(r.values[0].toInt()).arg(r.values[1].toInt())
                       .arg(r.values[2].toString()).arg(r.values[3].toInt()).arg(r.values[4 + 3].toInt());
    return out.join('\n');
}

// "name: key bytes" for the engine objects, in index order, and whether every entry of the
// index points at a catalog row and every row has one entry.
QString CatalogIndex(const JetDump& d, const QString& indexName) {
    // In this format the definition of MSysObjects, the catalog itself, sits on page 2.
    const JetTableDef t = d.TableDef(2);
    const auto rows = d.CatalogRows();
    int real = -1;
    // The name belongs to a logical index; `real` is the position of the physical index that holds
    // its entries.
    for (const JetLogicalIndex& x : t.logicalIndexes)
        if (x.name == indexName) real = x.real;
    if (real < 0) return "missing";
    QStringList out;
    QSet<QString> pointed;
    for (const QByteArray& e : d.IndexEntries(t.realIndexes[real])) {
        // An entry ends in four bytes that locate its row: the page in three bytes, high byte
        // first, then the row number. 00 01 2C 05 means page 300, row 5, and what comes before is
        // the key. The casts keep bytes from 0x80 up from turning negative.
        const uint32_t page = (static_cast<uint8_t>(e[e.size() - 4]) << 16) | (static_cast<uint8_t>(e[e.size() - 3]) << 8) |
                              static_cast<uint8_t>(e[e.size() - 2]);
        const int row = static_cast<uint8_t>(e[e.size() - 1]);
        // An entry that matches no row keeps this name and is printed, so a stray pointer shows up
        // in the comparison.
        QString name = "(no row)";
        for (const JetRow& r : rows)
            if (r.page == page && r.row == row) name = r.values[2].toString();
        pointed.insert(QStringLiteral("%1/%2").arg(page).arg(row));
        if (kEngineObjects.contains(name) || name == "(no row)") out << name + ": " + Hex(e.left(e.size() - 4));
    }
    // `pointed` is a set, so two entries for one row count once: 20 rows with 20 entries, two of
    // them for the same row, give 19 and "no".
    out << QStringLiteral("entries for every row: %1").arg(pointed.size() == static_cast<int>(rows.size()) ? "yes" : "no");
    return out.join('\n');
}

// Only these ranges are compared. Bytes between them, such as 0x42 to 0x69, may differ without
// failing; the last range ends at 0xFFF.
QString HeaderFields(const JetDump& d) {
    const QByteArray h = d.PlainHeader();
    return QStringList{Hex(h.mid(0, 0x18)), Hex(h.mid(0x18, 0x18)), Hex(h.mid(0x3C, 6)), Hex(h.mid(0x6A, 8)),
                       Hex(h.mid(0x98, 8)), Hex(h.mid(0xE04, 0x1FC))}
        .join('\n');
}

// Each catalog table's definition counts its rows, and its usage map holds exactly the data
// pages that carry its rows.
QString CountsAndMaps(const JetDump& d) {
    QStringList out;
    for (const QString& name : kSystemTables) {
        const auto t = d.TableNamed(name);
        if (!t) return "missing " + name;
        const auto rows = d.Rows(*t);
        std::set<uint32_t> owning;
        for (int p = 0; p < d.PageCount(); ++p) {
            const QByteArray page = d.Page(p);
            // A data page starts with 0x01, holds the page of its table's definition at offset 4
            // and its row count at offset 12. Pages without rows are skipped, so the map need not
            // list them.
            if (page[0] == 0x01 && *reinterpret_cast<const uint32_t*>(page.constData() + 4) == t->page &&
                *reinterpret_cast<const uint16_t*>(page.constData() + 12) > 0)
                owning.insert(p);
        }
        const auto mapped = d.MapPages(t->usedMap);
        const std::set<uint32_t> inMap(mapped.begin(), mapped.end());
        // The test runs one way: each page with rows must be in the map, but the map may hold
        // more. With rows on pages 5 and 9, a map of 5, 9 and 12 is complete and a map of 5 alone
        // is not. std::includes needs sorted input, which the sets provide.
        out << QStringLiteral("%1: count %2, map %3").arg(name)
                   .arg(t->rowCount == rows.size() ? "right" : "wrong")
                   .arg(std::includes(inMap.begin(), inMap.end(), owning.begin(), owning.end()) ? "complete" : "incomplete");
    }
    return out.join('\n');
}

QString UserColumnStyle(const JetDump& d) {
    // A set folds columns of the same style into one line, so the number of columns and their
    // names do not matter.
    QSet<QString> styles;
    for (const JetRow& r : d.CatalogRows()) {
        if (r.values[3].toInt() != 1 || r.values[7].toInt() != 0) continue;  // user tables only
        // A table's id in the catalog is also the page of its definition.
        const JetTableDef t = d.TableDef(r.values[0].toUInt());
        styles << QStringLiteral("table type %1").arg(t.tableType);
        for (const JetColumn& c : t.columns) {
            if ((c.type == 0x03 || c.type == 0x04) && !(c.flags & 0x04))
                styles << QStringLiteral("whole number flags %1 misc %2").arg(c.flags).arg(c.misc);
            if (c.type == 0x0A)
                styles << QStringLiteral("text flags %1 ext %2 len %3 misc %4").arg(c.flags).arg(c.extFlags).arg(c.length).arg(c.misc);
            styles << QStringLiteral("column ids %1").arg(c.id == c.number ? "are the numbers" : "differ");
        }
    }
    QStringList out(styles.begin(), styles.end());
    // QSet has no fixed order; sorting makes the text the same on every run.
    out.sort();
    return out.join('\n');
}

QString AccessVersion(const QString& path) {
    // Without the tool both sides return the same words, so this aspect agrees and the others
    // still count.
    if (!HaveTool("mdb-prop")) return "no mdb-prop";
    const QString props = QString::fromUtf8(RunTool("mdb-prop", {path, "MSysDb"}).out);
    // Versions 08.50 and 09.50 become one text, so a file of one matches a file of the other. For
    // other versions the full properties come back and appear in the failure message.
    return QRegularExpression("AccessVersion: 0[89]\\.50\\b").match(props).hasMatch() ? "Access 2000 to 2003 format"
                                                                                       : props;
}

// One comparison: `dump` is called once for each file with its reader and its path, and the two
// texts are held against each other.
struct Aspect {
    const char* what;
    std::function<QString(const JetDump&, const QString&)> dump;
    bool linesOfTheRealFileSuffice = false;  // each line of the real file's dump among ours
};

const std::vector<Aspect>& Aspects() {
    static const std::vector<Aspect> aspects = {
        {"header fields", [](const JetDump& d, const QString&) { return HeaderFields(d); }},
        {"MSysObjects definition", [](const JetDump& d, const QString&) { return Definition(d, "MSysObjects"); }},
        {"MSysACEs definition", [](const JetDump& d, const QString&) { return Definition(d, "MSysACEs"); }},
        {"MSysQueries definition", [](const JetDump& d, const QString&) { return Definition(d, "MSysQueries"); }},
        {"MSysRelationships definition", [](const JetDump& d, const QString&) { return Definition(d, "MSysRelationships"); }},
        {"catalog rows of the engine and Access containers", [](const JetDump& d, const QString&) { return EngineRows(d); }},
        {"(ParentId, Name) index entries", [](const JetDump& d, const QString&) { return CatalogIndex(d, "ParentIdName"); }},
        {"Id index entries", [](const JetDump& d, const QString&) { return CatalogIndex(d, "Id"); }},
        {"row counts and usage maps of the catalog tables", [](const JetDump& d, const QString&) { return CountsAndMaps(d); }},
        // The real files' user tables have other column kinds; each kind they share must agree.
        {"user table definitions", [](const JetDump& d, const QString&) { return UserColumnStyle(d); }, true},
        {"database properties", [](const JetDump&, const QString& path) { return AccessVersion(path); }},
    };
    return aspects;
}

class CatalogLikeAccess : public ::testing::TestWithParam<const char*> {};

TEST_P(CatalogLikeAccess, AgreesWithTheRealFileInEveryAspect) {
    const QString real = SharedFixturesDir() + "/access/" + GetParam();
    // Each reference file is a test of its own, so a missing one skips only itself.
    if (!QFile::exists(real)) GTEST_SKIP() << "the real Access files are not at " << real.toStdString();
    QTemporaryDir dir;
    const QString packed = dir.path() + "/words.mdb";
    WriteWordDatabase(packed, ManyWords(300), "secret");
    const JetDump ours(packed), theirs(real);
    ASSERT_TRUE(ours.ok() && theirs.ok());
    for (const Aspect& a : Aspects()) {
        const QString mine = a.dump(ours, packed), reference = a.dump(theirs, real);
        // EXPECT instead of ASSERT lets the loop go on, so one run names every aspect that
        // differs.
        if (!a.linesOfTheRealFileSuffice) {
            EXPECT_EQ(mine, reference) << a.what;
            continue;
        }
        // Each line of the reference must occur among ours, in any order, and extra lines of ours
        // are accepted.
        const QStringList lines = mine.split('\n');
        for (const QString& line : reference.split('\n')) EXPECT_TRUE(lines.contains(line)) << a.what << ": " << line.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(RealFiles, CatalogLikeAccess, ::testing::Values("jet4-password.mdb", "jet4-dates.mdb"));

TEST(PackedCatalog, GlobalMapMarksNoUsedPageFreeAndEveryPagePastTheEnd) {
    QTemporaryDir dir;
    // A small and a large database, since the map has to hold for both.
    for (int words : {10, 50000}) {
        const QString path = dir.path() + QStringLiteral("/w%1.mdb").arg(words);
        WriteWordDatabase(path, ManyWords(words), "pw");
        const JetDump d(path);
        const auto free = d.GlobalFreePages();
        ASSERT_FALSE(free.empty());
        // The first free page must be the one just past the end: a file of 120 pages starts its
        // list at 120. The loop below then demands 121, 122 and so on, so no page inside the file
        // can appear and no later one is left out before the list ends.
        EXPECT_EQ(free.front(), static_cast<uint32_t>(d.PageCount())) << words;
        for (size_t i = 1; i < free.size(); ++i) EXPECT_EQ(free[i], free[i - 1] + 1);
    }
}

TEST(PackedCatalog, UserTablesCountTheirRowsAndMapEveryDataPage) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/w.mdb";
    WriteWordDatabase(path, ManyWords(50000), "pw");
    const JetDump d(path);
    const auto t = d.TableNamed("LJYWORD");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rowCount, 50000u);
    EXPECT_EQ(d.Rows(*t).size(), 50000u);
    std::vector<uint32_t> owning;
    for (int p = 0; p < d.PageCount(); ++p) {
        const QByteArray page = d.Page(p);
        // Pages count here even when they hold no rows, unlike in CountsAndMaps. They are gathered
        // in ascending order because the comparison with the map is exact, order included.
        if (page[0] == 0x01 && *reinterpret_cast<const uint32_t*>(page.constData() + 4) == t->page) owning.push_back(p);
    }
    EXPECT_EQ(d.MapPages(t->usedMap), owning);
    EXPECT_GT(owning.size(), 512u);  // past what an inline map can hold
}

}  // namespace
}  // namespace ws::test
