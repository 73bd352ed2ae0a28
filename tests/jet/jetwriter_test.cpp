// SPDX-License-Identifier: GPL-3.0-or-later
// The Jet 4 writer's building blocks where their bytes matter: text storage, index keys,
// index trees and usage maps.

#include "jetdump.h"

#include "jet/jetindexbuilder.h"
#include "jet/jettext.h"
#include "jet/jetusagemap.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

using namespace ws::jet;

struct TextCase {
    const char* what;
    QString text;
    bool compressible;
    QByteArray stored;
};

class TextStorage : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextStorage, StoresTheShorterFormAndReadsItBack) {
    const TextCase& c = GetParam();
    EXPECT_EQ(EncodeText(c.text, c.compressible).toHex(' '), c.stored.toHex(' ')) << c.what;
    EXPECT_EQ(DecodeText(EncodeText(c.text, c.compressible)), c.text) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextStorage,
    ::testing::Values(
        TextCase{"one-byte text is compressed", "apple", true, QByteArray::fromHex("fffe6170706c65")},
        TextCase{"unless the column says not", "ab", false, QByteArray::fromHex("61006200")},
        TextCase{"Chinese stays two-byte", QString::fromUtf8("苹果"), true, QByteArray::fromHex("f9829c67")},
        TextCase{"mixed, where switching does not pay", QString::fromUtf8("T恤衫"), true,
                 QByteArray::fromHex("540064606b88")},
        TextCase{"mixed, with a switch to two bytes and back", QString::fromUtf8("good 早上好 morning"), true,
                 QByteArray::fromHex("fffe676f6f6420" "00e9650a4e7d59" "00206d6f726e696e67")},
        TextCase{"a character with a zero low byte cannot be compressed", QString::fromUtf8("aĀb"), true,
                 QByteArray::fromHex("610000016200")},
        TextCase{"empty", QString(), true, QByteArray()}));

TEST(GeneralTextKey, MatchesTheKeysAccessWrote) {
    // Entries of MSysObjects' (ParentId, Name) index in the real Access files.
    EXPECT_EQ(GeneralTextKey("MSysObjects").toHex(' '), "7f 60 6b 76 6b 64 4c 5b 51 4d 6d 6b 01 00");
    EXPECT_EQ(GeneralTextKey("f_75A72A8786B149369D90EB962DAB8A2C_Data").toHex(),
              "7f532b0344404a443a4a46444642" "4c383e483c42484f4836514c48423a4f4a4c464a3a4d2b034f4a6d4a0100");
    EXPECT_EQ(GeneralTextKey("forms  "), GeneralTextKey("Forms"));  // case and trailing spaces do not count
    EXPECT_THROW(GeneralTextKey("a-b"), std::invalid_argument);
}

// 3,000 entries need several leaf pages and a node level: the tree must give back every
// entry in key order through the leaf chain, with every node entry naming its child's last.
TEST(IndexTree, SpansLeavesAndNodesAndKeepsEveryEntryInOrder) {
    Table t;
    t.columns = {Column{"n", ColumnType::Long, 4, kFixedLength, 0}};
    Index idx{"n", {0}, 0x81, false};
    std::vector<QByteArray> entries;
    for (int i = 2999; i >= 0; --i)
        entries.push_back(IndexEntry(IndexKey(t, idx, {int64_t{i * 7 - 5000}}), 100 + i / 200, static_cast<uint8_t>(i % 200)));
    uint32_t next = 10;
    const IndexTree tree = BuildIndexTree(entries, 2, 3, [&] { return next++; });
    ASSERT_GT(tree.pages.size(), 3u);

    QTemporaryDir dir;
    const QString path = dir.path() + "/index.bin";
    QByteArray file(static_cast<qsizetype>(next) * 4096, '\0');
    for (const auto& [n, image] : tree.pages) file.replace(static_cast<qsizetype>(n) * 4096, 4096, image);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(file);
    f.close();

    std::vector<int> levels;
    const auto leaves = JetDump(path).IndexEntries(JetRealIndex{{{0, 1}}, 0x81, 0, 3}, &levels);
    std::sort(entries.begin(), entries.end(), [](const QByteArray& a, const QByteArray& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return uint8_t(x) < uint8_t(y); });
    });
    EXPECT_EQ(leaves, entries);
    EXPECT_EQ(levels.front(), 1);  // the root is a node above the leaves
    EXPECT_EQ(levels.back(), 0);
    // Keys of negative numbers sort first: the sign bit is flipped.
    EXPECT_EQ(leaves.front().left(5).toHex(), "7f7fffec78");
    // Entries on a page after the first are stored without the prefix they share.
    const QByteArray leaf = tree.pages.at(10);
    EXPECT_GT(*reinterpret_cast<const uint16_t*>(leaf.constData() + 24), 0);
}

TEST(UsageMaps, InlineFromPageZeroFromTheFirstPageOrThroughBitmapPages) {
    struct Case {
        std::vector<uint32_t> pages;
        int type, bitmapPages;
    };
    for (const Case& c : std::vector<Case>{{{17, 18, 400}, 0, 0}, {{600, 700, 1100}, 0, 0},
                                           {{20, 700}, 1, 1}, {{20, 40000, 40001}, 1, 2}}) {
        uint32_t next = 2;  // bitmap pages early in the file keep it small
        const UsageMap m = OwnedPagesMap(c.pages, [&] { return next++; });
        EXPECT_EQ(m.row.size(), kUsageMapRowSize);
        EXPECT_EQ(m.row[0], c.type);
        EXPECT_EQ(static_cast<int>(m.bitmapPages.size()), c.bitmapPages);
        // Decode it as a reader does: the map row on a page, the bitmap pages in the file.
        QTemporaryDir dir;
        QByteArray file(static_cast<qsizetype>(next) * 4096, '\0');
        QByteArray page(4096, '\0');
        page[0] = 1;
        page[12] = 1;
        const int at = 4096 - kUsageMapRowSize;
        page.replace(at, kUsageMapRowSize, m.row);
        page[14] = static_cast<char>(at & 0xFF);
        page[15] = static_cast<char>(at >> 8);
        file.replace(4096, 4096, page);
        for (const auto& [n, image] : m.bitmapPages) file.replace(static_cast<qsizetype>(n) * 4096, 4096, image);
        QFile f(dir.path() + "/m");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        EXPECT_EQ(JetDump(dir.path() + "/m").MapPages(1u << 8), c.pages);
    }
}

}  // namespace
}  // namespace ws::test
