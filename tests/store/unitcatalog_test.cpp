// SPDX-License-Identifier: GPL-3.0-or-later
// Every book and unit with its section counts, read in one pass over the word table.
#include "store/unitcatalog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "fakes.h"
#include "packer/worddatabases.h"
#include "store/appfolder.h"
#include "store/appsettings.h"
#include "store/mdbtablereader.h"
#include "store/mdu_mycrypto.h"
#include "store/moduledb2.h"
#include "store/storeerror.h"
#include "storetest.h"

namespace ws::test {
namespace {

// Counts the reads and reads through mdbtools.
class CountingReader : public TableReader {
public:
    std::vector<DbRow> Read(const QString& plainPath, const QString& password,
                            const QString& source) override {
        // Noted before the read, so a read that throws is counted as well.
        sources << source;
        return inner.Read(plainPath, password, source);
    }
    MdbTableReader inner;
    QStringList sources;
};

class UnitCatalogTest : public ::testing::Test {
protected:
    UnitCatalogTest() {
        QDir().mkpath(root);
        settings.WordDatabaseName = QStringLiteral("ljyword");
        settings.DatabasePassword = QStringLiteral("pw");
    }
    void Pack(const std::vector<WordEntry>& words) {
        // The database is written plain and then scrambled; the tests expect ljyword.dae to be the
        // only file left.
        WriteWordDatabase(root + "/ljyword.mdb", words, settings.DatabasePassword);
        crypto.DatabaseToScrambled(root + "/ljyword.mdb");
    }
    // A new catalog for each call, so no result can come from an earlier read.
    std::vector<BookUnits> Read() { return UnitCatalog(db).ReadBooks(); }

    QTemporaryDir tmp;
    QString root = tmp.path() + "/app";
    // The order of these members matters: folder is built from root, crypto from folder, and db
    // from all of them, so it stays last.
    AppFolder folder{root};
    mdu_MyCrypto crypto{folder};
    AppSettings settings;
    CountingReader reader;
    FakePrompter prompter;
    FakeTimeline timeline;
    ModuleDB2 db{folder, crypto, settings, reader, prompter, timeline};
};

// Puts the whole catalog on one line, each unit as book/unit:section counts=words, so one
// comparison covers order, counts and totals.
std::string Describe(const std::vector<BookUnits>& books) {
    std::string out;
    for (const BookUnits& b : books)
        for (const UnitWordCount& u : b.Units)
            out += std::to_string(b.Book) + "/" + std::to_string(u.Unit) + ":" +
                   std::to_string(u.Sections[0]) + "," + std::to_string(u.Sections[1]) + "," +
                   std::to_string(u.Sections[2]) + "=" + std::to_string(u.Words) + " ";
    return out;
}

TEST_F(UnitCatalogTest, CountsEverySectionOfEveryUnitInOrderInOneRead) {
    std::vector<WordEntry> words;
    const auto add = [&](int book, int unit, int section, int n) {
        // The running size numbers the words w0, w1 and so on, so no two are alike.
        for (int i = 0; i < n; ++i)
            words.push_back({static_cast<int16_t>(book), static_cast<int16_t>(unit),
                             static_cast<int16_t>(section), 0,
                             QStringLiteral("w%1").arg(words.size()), QStringLiteral("词")});
    };
    // Out of order in the table; a unit number past 9 sorts as a number; a section the
    // reader has no tab for counts for the unit only.
    add(3, 10, 2, 2);
    add(1, 2, 1, 3);
    add(0, 1, 3, 1);
    add(1, 2, 3, 4);
    add(3, 9, 1, 1);
    add(1, 1, 2, 5);
    add(3, 10, 4, 1);
    Pack(words);
    const auto before = ReadBytes(root + "/ljyword.dae");
    // Book 1, unit 2 was added in two parts, 3 words in section 1 and 4 in section 3, and appears
    // once as 3,0,4=7. Book 3, unit 10 has 2 words in section 2 and 1 in section 4, so its total
    // of 3 is more than its three counts add up to.
    EXPECT_EQ(Describe(Read()),
              "0/1:0,0,1=1 1/1:0,5,0=5 1/2:3,0,4=7 3/9:1,0,0=1 3/10:0,2,0=3 ");
    // Five units are listed from a single read, not one read for each book or unit.
    EXPECT_EQ(reader.sources.size(), 1);
    EXPECT_EQ(FilesBelow(root), QStringList{"ljyword.dae"});
    // Equal bytes show that reading neither changed the database nor left it unscrambled.
    EXPECT_EQ(ReadBytes(root + "/ljyword.dae"), before);
}

TEST_F(UnitCatalogTest, AnEmptyTableListsNothing) {
    Pack({});
    // A table without rows gives an empty list and no error.
    EXPECT_TRUE(Read().empty());
    EXPECT_EQ(FilesBelow(root), QStringList{"ljyword.dae"});
}

TEST_F(UnitCatalogTest, AFailedReadLeavesTheDatabaseScrambledAndNamesTheReason) {
    Pack({{1, 1, 1, 0, "a", "一"}});
    // Changed after packing: the file keeps the password "pw" while the read is tried with this
    // one.
    settings.DatabasePassword = QStringLiteral("wrong");
    const auto before = ReadBytes(root + "/ljyword.dae");
    try {
        Read();
        ADD_FAILURE() << "no error";
    } catch (const StoreError& e) {
        EXPECT_TRUE(e.message().contains("Not a valid password")) << e.message().toStdString();
    }
    // The plain form made for the reader has to go even when the reader throws.
    EXPECT_EQ(FilesBelow(root), QStringList{"ljyword.dae"});
    EXPECT_EQ(ReadBytes(root + "/ljyword.dae"), before);
}

}  // namespace
}  // namespace ws::test
