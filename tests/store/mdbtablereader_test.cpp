// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/mdbtablereader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include "jet/jet4header.h"
#include "store/storeerror.h"
#include "storetest.h"
#include "tempcontent.h"

namespace ws::test {
namespace {

// Runs MdbTableReader over real Access files: tables read by name and by select query, Null
// against empty text, refusals, and damaged input; the last test compares QueriedTable with a
// regular expression. The fixture class skips its tests when either shared file is absent. Tests
// work on copies in a temporary folder, read them with one shared reader, and mostly compare whole
// columns as text.
QString Fixture(const char* name) { return SharedFixturesDir() + "/access/" + name; }

class RealAccessFiles : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFile::exists(Fixture("jet4-password.mdb")) ||
            !QFile::exists(Fixture("jet4-dates.mdb")))
            GTEST_SKIP() << "the real Access files are not at " << SharedFixturesDir().toStdString()
                         << "/access";
    }
    // A private copy, so a test may change it.
    QString Copy(const char* name, const QByteArray& replaced = {}) {
        const QString path = tmp.path() + "/" + name;
        // An empty `replaced` means the fixture's own bytes, so an empty file cannot be made here;
        // the "empty" damage case goes through WriteBytes directly.
        WriteBytes(path, replaced.isEmpty() ? ReadBytes(Fixture(name)) : replaced);
        return path;
    }
    static QStringList Column(const std::vector<DbRow>& rows, const char* column) {
        QStringList out;
        // Null gets a visible text of its own, so it cannot pass for an empty string in a
        // comparison.
        for (const DbRow& r : rows) out << r.value(column).value_or("<Null>");
        return out;
    }

    QTemporaryDir tmp;
    MdbTableReader reader;
};

TEST_F(RealAccessFiles, TheHeaderPasswordDecodesAsAccessStoresIt) {
    // The password is decoded from page 0 alone, the first 4096 bytes of the file.
    EXPECT_EQ(jet4::ReadPassword(ReadBytes(Fixture("jet4-password.mdb")).left(4096)), "password");
    EXPECT_EQ(jet4::ReadPassword(ReadBytes(Fixture("jet4-dates.mdb")).left(4096)), "");
}

TEST_F(RealAccessFiles, ReadsTablesWithTheirCatalogAndTextColumns) {
    const auto t1 = reader.Read(Copy("jet4-password.mdb"), "password", "Table1");
    ASSERT_EQ(t1.size(), 3u);
    EXPECT_EQ(t1[0].columns, (QStringList{"ID", "Data"}));
    // The column is stored as "Data"; asking for "data" shows that the lookup ignores case.
    EXPECT_EQ(Column(t1, "data"), (QStringList{"One", "Two", "Three"}));

    const auto dates = reader.Read(Copy("jet4-dates.mdb"), "", "DateTest");
    EXPECT_EQ(Column(dates, "IDCol"), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(Column(dates, "ShortTextCol"),
              (QStringList{"Hello", "Year 1999", "Pre-1900 years", "Pre-1000 years",
                           "Escaped new line \\r\\n in field", "No new line"}));
    // A real line break, unlike row 5 of ShortTextCol above, which holds the backslash characters
    // themselves.
    EXPECT_EQ(dates[5].value("LongTextCol"), QString("New line\r\nin field"));
}

TEST_F(RealAccessFiles, RunsSelectQueries) {
    const QString path = Copy("jet4-dates.mdb");
    // The second and third query share IDCol = 3 and differ in the text, so both conditions must
    // count. No matching row is an empty result, not an error.
    const std::pair<const char*, QStringList> cases[] = {
        {"select * from DateTest where IDCol = 2", {"2"}},
        {"SELECT * FROM datetest WHERE IDCol = 3 AND ShortTextCol = 'Pre-1900 years'", {"3"}},
        {"select * from DateTest where IDCol = 3 and ShortTextCol = 'Hello'", {}},
        {"select * from DateTest where IDCol = 7", {}},
        {"select * from DateTest", {"1", "2", "3", "4", "5", "6"}},
    };
    for (const auto& [query, ids] : cases)
        EXPECT_EQ(Column(reader.Read(path, "", query), "IDCol"), ids) << query;
}

TEST_F(RealAccessFiles, TellsNullApartFromAnEmptyText) {
    // Row 1 of DateTest: ShortTextCol made Null in the row's null mask; row 2: made an empty
    // text by ending it where it starts; row 3: the fixed column IDCol made Null.
    QByteArray file = ReadBytes(Fixture("jet4-dates.mdb"));
    const int page = 20 * 4096;  // DateTest's data page
    // Stops the test before any edit if the offset does not lead to a data page, whose first byte
    // is 0x01.
    ASSERT_EQ(file[page], 0x01);
    // Gives the file index of a row's last byte. Rows fill the page from its end downwards, so row
    // 0 ends at 4096 and row i ends where row i - 1 starts: if row 0 starts at 4000, row 1's last
    // byte is at page + 3999. The start offsets are two-byte entries from byte 14 on, and 0x1fff
    // drops their top three bits.
    auto rowEnd = [&](int i) {
        const int end =
            i == 0
                ? 4096
                : (qFromLittleEndian<quint16>(file.constData() + page + 14 + 2 * (i - 1)) & 0x1fff);
        return page + end - 1;
    };
    // The row's last byte is its null mask, where a set bit means the value is present; clearing
    // bit 5 makes ShortTextCol Null and leaves its text in the row.
    file[rowEnd(0)] = static_cast<char>(file[rowEnd(0)] & ~(1 << 5));
    // Below the mask byte come a two-byte count and then two-byte offsets in reverse order, so
    // entry k starts 4 + 2k below the last byte: 8 for the entry that ends ShortTextCol, 6 for the
    // one that starts it.
    const int eodAt = rowEnd(1) - 1 - 3 - 2 * 2;  // the third entry of the variable-column table
    const int shortStartAt = rowEnd(1) - 1 - 3 - 2 * 1;
    // End equals start, so the length is 0, while the mask bit stays set: present but empty.
    file[eodAt] = file[shortStartAt];
    file[eodAt + 1] = file[shortStartAt + 1];
    file[rowEnd(2)] = static_cast<char>(file[rowEnd(2)] & ~1);
    const QString path = Copy("jet4-dates.mdb", file);

    // Reading by table name and by query must both keep the difference.
    for (const char* source : {"DateTest", "select * from DateTest"}) {
        SCOPED_TRACE(source);
        const auto rows = reader.Read(path, "", source);
        ASSERT_EQ(rows.size(), 6u);
        EXPECT_EQ(rows[0].value("ShortTextCol"), std::nullopt);
        EXPECT_EQ(rows[1].value("ShortTextCol"), QString(""));
        EXPECT_EQ(rows[2].value("IDCol"), std::nullopt);
        EXPECT_EQ(rows[2].value("ShortTextCol"), QString("Pre-1900 years"));
        EXPECT_EQ(rows[0].value("LongTextCol"), QString("Hello"));
    }
}

TEST_F(RealAccessFiles, RefusesWhatTheDatabaseEngineWouldRefuse) {
    const QString withPassword = Copy("jet4-password.mdb");
    const QString dates = Copy("jet4-dates.mdb");
    struct Case {
        QString path, password, source, mustSay;
    };
    // "Password" differs from the real password only in case and "passwor" only in its last
    // letter, so the comparison has to be exact.
    const Case cases[] = {
        {withPassword, "Password", "Table1", "Not a valid password"},
        {withPassword, "", "Table1", "Not a valid password"},
        {withPassword, "passwor", "select * from Table1", "Not a valid password"},
        {dates, "", "NoSuchTable", "NoSuchTable"},
        {dates, "", "select * from NoSuchTable where IDCol = 1", "NoSuchTable"},
        {dates, "", "select * from DateTest where Book = 1", "Book"},
        {tmp.path() + "/missing.mdb", "", "DateTest", "Could not find file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.toStdString() + " / " + c.password.toStdString());
        try {
            reader.Read(c.path, c.password, c.source);
            ADD_FAILURE() << "no error";
        } catch (const StoreError& e) {
            EXPECT_TRUE(e.message().contains(c.mustSay)) << e.what();
            EXPECT_TRUE(e.message().contains(QFileInfo(c.path).fileName())) << e.what();
        }
    }
}

// mdbtools trusts its input; a damaged file must end in a clear error, never a crash. Each
// case runs in a child, so a crash shows as a failure of that case alone.
TEST_F(RealAccessFiles, DamagedFilesAreClearErrorsNotCrashes) {
    const QByteArray good = ReadBytes(Fixture("jet4-dates.mdb"));
    QByteArray random(good.size(), '\0');
    // The fixed seed gives the same bytes on every run, so a failing case can be repeated.
    QRandomGenerator gen(7);
    for (auto& b : random) b = static_cast<char>(gen.bounded(256));
    // Pages 0 to 2 stay intact, so the reader gets past the header and the catalog's first page
    // before it meets random bytes.
    QByteArray randomAfterHeader = good.left(3 * 4096) + random.mid(3 * 4096);
    QByteArray badCatalogPage = good;
    badCatalogPage.replace(2 * 4096, 4096, random.mid(2 * 4096, 4096));
    // The cuts fall both on page borders and inside a page: 5 * 4096 + 17 leaves 17 bytes of page
    // 5, and 20 * 4096 ends just before DateTest's data page.
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", {}},
        {"random bytes", random},
        {"cut inside page 0", good.left(100)},
        {"cut after page 0", good.left(4096)},
        {"cut inside a page", good.left(5 * 4096 + 17)},
        {"cut after page 2", good.left(3 * 4096)},
        {"cut after page 10", good.left(11 * 4096)},
        {"cut before the table's data", good.left(20 * 4096)},
        {"random catalog page", badCatalogPage},
        {"random pages after the header", randomAfterHeader},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const QString path = tmp.path() + "/damaged.mdb";
        WriteBytes(path, bytes);
        const int result = RunInChild([&] {
            try {
                reader.Read(path, "", "DateTest");
                reader.Read(path, "", "select * from DateTest where IDCol = 1");
                // Reached only when neither read threw; an error in the first read skips the
                // query.
                return 1;
            } catch (const StoreError& e) {
                return e.message().contains("damaged.mdb") ? 0 : 2;
            }
        });
        EXPECT_EQ(result, 0) << "1: no error, 2: unclear error, >128: crashed";
    }
}


// The table name a query reads is found by a plain scan now; it must agree with the
// expression it stands in for, edge cases included.
TEST(MdbTableReaderTest, TheQueriedTableIsWhatTheFromExpressionFound) {
    // Group 1 runs up to white space or a closing bracket, so "[Feature Table]" yields just
    // "Feature".
    const QRegularExpression from(QStringLiteral("\\bfrom\\s+\\[?([^\\s\\]]+)\\]?"),
                                  QRegularExpression::CaseInsensitiveOption);
    // "fromage" lacks the white space after "from", and "xfrom" and "a_from" lack the word
    // boundary before it, so the search moves on to T3, T4 and T7. For "from [" and "from []" the
    // optional bracket is given back and becomes the name, "[". In "from ]x from T5" no name can
    // start with "]", which leaves T5.
    const char* const queries[] = {
        "select * from LJYWORD where Book = 1 and Unit = 2",
        "SELECT * FROM [Feature Table]",
        "select * from [LJYWORD] where x",
        "select * From\tT1",
        "select * from\n  T2",
        "select fromage from T3",
        "select xfrom from T4",
        "select * from",
        "select * from ",
        "select * from [",
        "select * from []",
        "select * from ]x from T5",
        "select * from [ T6",
        "select a_from from T7",
        "select 词from from T8",
        "select * from T9]x",
        "",
        "from T10",
        "select * from\u00a0T11 from T12",
        "select * from\vT13",
        "select * FRoM  t14",
    };
    for (const char* q : queries) {
        const QString query = QString::fromUtf8(q);
        const QRegularExpressionMatch m = from.match(query);
        EXPECT_EQ(MdbTableReader::QueriedTable(query), m.hasMatch() ? m.captured(1) : QString())
            << q;
    }
}

}  // namespace
}  // namespace ws::test
