// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/csvfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ws::files {
namespace {

// Each text as a spreadsheet field (always quoted, never a formula) and as the plain field a
// script reads (quoted only where RFC 4180 needs it, never changed otherwise).
struct FieldCase {
    // Becomes the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    const char* text;
    // What SpreadsheetField must return, its outer quotes included.
    const char* field;
    // What CsvField must return for the same text.
    const char* plain;
};

class CsvFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(CsvFields, AreQuotedAsTheirReaderNeeds) {
    const QString text = QString::fromUtf8(GetParam().text);
    EXPECT_EQ(SpreadsheetField(text), QString::fromUtf8(GetParam().field));
    EXPECT_EQ(CsvField(text), QString::fromUtf8(GetParam().plain));
}

// A quote inside a quoted field is doubled. A leading =, +, -, @ or tab gets an apostrophe in the
// spreadsheet form only: =1+1 becomes "'=1+1" there and stays =1+1 in the plain form. The sign
// inside a=b is left alone, because only the first character counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvFields,
    ::testing::Values(FieldCase{"plain", "ice cream", "\"ice cream\"", "ice cream"},
                      FieldCase{"empty", "", "\"\"", ""},
                      FieldCase{"quote_and_comma", "say \"hi\", Tom", "\"say \"\"hi\"\", Tom\"",
                                "\"say \"\"hi\"\", Tom\""},
                      FieldCase{"comma", "a,b", "\"a,b\"", "\"a,b\""},
                      FieldCase{"line_break", "a\nb", "\"a\nb\"", "\"a\nb\""},
                      FieldCase{"return", "a\rb", "\"a\rb\"", "\"a\rb\""},
                      FieldCase{"equals", "=1+1", "\"'=1+1\"", "=1+1"},
                      FieldCase{"plus", "+86", "\"'+86\"", "+86"},
                      FieldCase{"minus", "-cmd", "\"'-cmd\"", "-cmd"},
                      FieldCase{"at", "@SUM(A1)", "\"'@SUM(A1)\"", "@SUM(A1)"},
                      FieldCase{"tab_before", "\t=1", "\"'\t=1\"", "\t=1"},
                      FieldCase{"formula_sign_inside", "a=b", "\"a=b\"", "a=b"},
                      FieldCase{"chinese", "小明", "\"小明\"", "小明"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvFile, IsWrittenWholeAfterAByteOrderMarkOrNotAtAll) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.csv");
    ASSERT_TRUE(WriteCsvFile(path, QStringLiteral("\"词\"\r\n")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compares raw bytes: the UTF-8 byte order mark comes first, once, and the \r\n passed in is
    // written unchanged.
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF\"") + QStringLiteral("词").toUtf8() + "\"\r\n");
    // A missing folder is reported as a failure.
    EXPECT_FALSE(WriteCsvFile(dir.filePath("no such folder/a.csv"), QStringLiteral("x\r\n")));
    // Hidden files are listed too, so a temporary file left behind by either write would show up
    // here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.csv"});
}

}  // namespace
}  // namespace ws::files
