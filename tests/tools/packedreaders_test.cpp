// SPDX-License-Identifier: GPL-3.0-or-later
// The packer's databases read back by three readers that share no code with the writer:
// mdbtools' tools, the npm package mdb-reader, and the program's own word store.

#include "packer_helpers.h"

#include "packer/worddatabases.h"
#include "jet/jet4header.h"
#include "store/mdbtablereader.h"
#include "store/storeerror.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

// Packs databases into temporary folders and compares what the readers return with the data that
// went in. The fixture writes the same short word list anew for each of its tests, and the
// expected rows come from that list, so rows are compared by position as well as by content. The
// header, settings and large-table tests pack their own files. Where an outside reader is not
// installed, its checks are skipped or the test ends through MissingReference.
const QString kPassword = QStringLiteral("secret");

// Words that exercise the text forms: one-byte text (compressed), Chinese (two-byte),
// mixed, spaces kept, an empty meaning.
std::vector<WordEntry> SampleWords() {
    const auto u = [](const char* s) { return QString::fromUtf8(s); };
    // The order matters: the first four rows are the only ones with Book 1 and Unit 1, and the
    // query tests expect them in this order and pick them by index. The two rows of Book 0, Unit 1
    // serve the empty-text check in the same way. 32767 is the largest value a signed 16-bit
    // column holds.
    return {
        {1, 1, 1, 0, u("apple"), u("苹果")},
        {1, 1, 1, 0, u("T-shirt"), u("T恤衫")},
        {1, 1, 2, 3, u("good morning"), u("早上好")},
        {1, 1, 3, 0, u(" cat "), u(" 猫 ")},
        {1, 2, 1, 0, u("café"), u("咖啡馆")},
        {0, 1, 1, 0, u("hello"), u("")},
        {0, 1, 2, 0, u("OK"), u("OK 好的 okay okay")},
        {6, 32767, 3, 32767, u("end"), u("结束")},
    };
}

// A new fixture is built for each test, so no test sees a file another one has opened. dir_
// deletes its folder when the fixture is destroyed, so path_ is valid only until then.
class PackedReaders : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = dir_.path() + QStringLiteral("/words.mdb");
        WriteWordDatabase(path_, SampleWords(), kPassword);
    }
    QTemporaryDir dir_;
    QString path_;
};

QStringList CsvLines(const std::vector<WordEntry>& words) {
    // mdb-export writes an empty text as an empty field.
    const auto quoted = [](const QString& s) { return s.isEmpty() ? s : '"' + s + '"'; };
    QStringList lines{QStringLiteral("Book,Unit,Section,Composition,English,Chinese")};
    // Numbers stay bare and texts are quoted, so "hello" with no meaning becomes 0,1,1,0,"hello",
    // with nothing after the last comma. Quotes inside a word are not doubled, so sample words
    // must not contain any. Both texts go into one arg call, which keeps a percent sign in a word
    // from being taken as a place marker.
    for (const WordEntry& w : words)
        lines << QStringLiteral("%1,%2,%3,%4,%5,%6")
                     .arg(w.Book).arg(w.Unit).arg(w.Section).arg(w.Composition)
                     .arg(quoted(w.English), quoted(w.Chinese));
    return lines;
}

TEST_F(PackedReaders, MdbtoolsReadEveryRowAndTheQuery) {
    if (!HaveTool(QStringLiteral("mdb-export"))) GTEST_SKIP() << "mdbtools is not installed";
    EXPECT_EQ(RunTool("mdb-ver", {path_}).out.trimmed(), "JET4");
    EXPECT_EQ(RunTool("mdb-tables", {"-1", path_}).out.trimmed(), "LJYWORD");

    // The output ends with a line break, which would otherwise add an empty last element to the
    // list.
    QStringList exported = ExportTable(path_, "LJYWORD").split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(exported, CsvLines(SampleWords()));

    // The options turn off the drawn table, the footer and the header, leaving bare rows split by
    // "|". The query arrives on standard input, where "go" makes mdb-sql run it.
    const ToolRun sql = RunTool("mdb-sql", {"-P", "-F", "-H", "-d", "|", path_},
                                "select * from LJYWORD where Book = 1 and Unit = 1\ngo\n");
    ASSERT_EQ(sql.exitCode, 0) << sql.err.toStdString();
    const QStringList rows = QString::fromUtf8(sql.out).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(rows, (QStringList{"1|1|1|0|apple|苹果", "1|1|1|0|T-shirt|T恤衫", "1|1|2|3|good morning|早上好",
                                 "1|1|3|0| cat | 猫 "}));
}

TEST_F(PackedReaders, MdbReaderReadsTheRowsAndDecodesThePassword) {
    QString why;
    const QJsonObject seen = ReadWithMdbReader(path_, &why);
    if (seen.isEmpty()) return MissingReference(why.toStdString());
    EXPECT_EQ(seen["password"].toString(), kPassword);
    EXPECT_EQ(seen["systemTables"].toArray().size(), 4);
    const QJsonObject table = seen["tables"].toObject()["LJYWORD"].toObject();
    const QJsonArray rows = table["rows"].toArray();
    const auto words = SampleWords();
    // Stops here on a wrong count, since the loop below pairs rows and words by index.
    ASSERT_EQ(rows.size(), static_cast<int>(words.size()));
    EXPECT_EQ(table["rowCount"].toInt(), static_cast<int>(words.size()));
    for (size_t i = 0; i < words.size(); ++i) {
        const QJsonObject r = rows[static_cast<int>(i)].toObject();
        EXPECT_EQ(r["Book"].toInt(), words[i].Book);
        EXPECT_EQ(r["Unit"].toInt(), words[i].Unit);
        EXPECT_EQ(r["Section"].toInt(), words[i].Section);
        EXPECT_EQ(r["Composition"].toInt(), words[i].Composition);
        EXPECT_EQ(r["English"].toString(), words[i].English);
        EXPECT_EQ(r["Chinese"].toString(), words[i].Chinese);
    }
    const QJsonArray columns = table["columns"].toArray();
    ASSERT_EQ(columns.size(), 6);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(columns[i].toObject()["type"].toString(), "integer");
    for (int i = 4; i < 6; ++i) EXPECT_EQ(columns[i].toObject()["type"].toString(), "text");
}

TEST_F(PackedReaders, TheStoreReadsTheQueryWithThePasswordOnly) {
    MdbTableReader reader;
    // Read takes either a select statement, as here, or a bare table name, as in the
    // wrong-password check below. Its values are text, so numbers are compared as strings.
    const auto rows = reader.Read(path_, kPassword, "select * from LJYWORD where Book = 1 and Unit = 1");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(*rows[1].value("Chinese"), QString::fromUtf8("T恤衫"));
    EXPECT_EQ(*rows[3].value("English"), " cat ");  // spaces kept
    EXPECT_EQ(*rows[2].value("Composition"), "3");
    // Differs from the real password only in the case of its first letter, so a reader that
    // ignored case would fail here.
    EXPECT_THROW(reader.Read(path_, "Secret", "LJYWORD"), StoreError);
    // An empty meaning is stored as text, not as Null.
    const auto book0 = reader.Read(path_, kPassword, "select * from LJYWORD where Book = 0 and Unit = 1");
    ASSERT_EQ(book0.size(), 2u);
    // Must hold before the value is dereferenced in the next check.
    ASSERT_TRUE(book0[0].value("Chinese").has_value());
    EXPECT_EQ(*book0[0].value("Chinese"), "");
    EXPECT_EQ(*book0[1].value("Chinese"), QString::fromUtf8("OK 好的 okay okay"));
}

TEST(PackedHeader, StoresThePasswordMaskedAndReadable) {
    QTemporaryDir dir;
    // Lengths 1, 9 and 20, the last being the most a Jet 4 password can have, and then one outside
    // ASCII. Each pass writes to the same path, so the later ones also need the writer to replace
    // an existing file.
    for (const QString& password : {QStringLiteral("a"), QStringLiteral("zuvtxjzno"),
                                    QStringLiteral("12345678901234567890"), QString::fromUtf8("密码")}) {
        const QString path = dir.path() + "/s.mdb";
        WriteSettingsDatabase(path, 1, 1, password);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray page0 = f.read(jet4::kPageSize);
        EXPECT_EQ(jet4::ReadPassword(page0), password);
        // Masked and encrypted: the UTF-16 text is nowhere in the page.
        QByteArray utf16(reinterpret_cast<const char*>(password.utf16()), password.size() * 2);
        // Each UTF-16 unit is two bytes in the host's order, so on a little-endian machine "a" is
        // searched for as the bytes 61 00.
        EXPECT_FALSE(page0.contains(utf16)) << password.toStdString();
    }
}

TEST(PackedSettings, ReadByEveryReader) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/daradiraz.mdb";
    WriteSettingsDatabase(path, 3, 12, kPassword);
    MdbTableReader reader;
    const auto rows = reader.Read(path, kPassword, "FeatureTable");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(*rows[0].value("LastBook"), "3");
    EXPECT_EQ(*rows[0].value("LastUnit"), "12");
    if (HaveTool("mdb-export")) {
        EXPECT_EQ(ExportTable(path, "FeatureTable"), "LastBook,LastUnit\n3,12\n");
    }
}

// 50,000 words take some 600 pages: several data pages and, past 512 pages, usage maps
// that point to bitmap pages. Both outside readers find a table's pages through its usage
// map, so a page missing from the map shows as missing rows.
TEST(PackedManyWords, EveryRowIsReachableThroughTheUsageMaps) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/many.mdb";
    const auto words = ManyWords(50000);
    WriteWordDatabase(path, words, kPassword);
    // 512 pages of 4096 bytes are 2,097,152 bytes. A smaller file would not reach the bitmap
    // pages, and the checks below would pass without testing them.
    EXPECT_GT(QFile(path).size(), 512 * 4096);
    if (HaveTool("mdb-count")) {
        EXPECT_EQ(RunTool("mdb-count", {path, "LJYWORD"}).out.trimmed(), "50000");
    }
    if (HaveTool("mdb-export")) {
        const QStringList lines = ExportTable(path, "LJYWORD").split('\n', Qt::SkipEmptyParts);
        // One header line and 50,000 rows.
        ASSERT_EQ(lines.size(), 50001);
        const WordEntry& w = words.back();
        // The last word has index 49999, which ManyWords turns into 5,3,2,0,"word49999","香蕉49999".
        EXPECT_EQ(lines.last(), QStringLiteral("%1,%2,%3,%4,\"%5\",\"%6\"")
                                    .arg(w.Book).arg(w.Unit).arg(w.Section).arg(w.Composition).arg(w.English, w.Chinese));
    }
    QString why;
    const QJsonObject seen = ReadWithMdbReader(path, &why);
    if (seen.isEmpty()) return MissingReference(why.toStdString());
    EXPECT_EQ(seen["tables"].toObject()["LJYWORD"].toObject()["rows"].toArray().size(), 50000);
    MdbTableReader reader;
    // Matches are the indexes that leave 209 when divided by 210: 209, 419 and so on up to 49979,
    // 238 rows in all. They are spread over the whole table, so the store has to reach its late
    // pages too.
    EXPECT_EQ(reader.Read(path, kPassword, "select * from LJYWORD where Book = 6 and Unit = 30").size(),
              static_cast<size_t>(std::count_if(words.begin(), words.end(),
                                                [](const WordEntry& w) { return w.Book == 6 && w.Unit == 30; })));
}

}  // namespace
}  // namespace ws::test
