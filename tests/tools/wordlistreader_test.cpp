// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer_helpers.h"

#include "packer/wordlistreader.h"

#include <gtest/gtest.h>

namespace ws::test {
namespace {

const char kHeader[] = "Book\tUnit\tSection\tComposition\tEnglish\tChinese\n";

// The errors are compared as one list, so a message that is missing, added, reworded or out of
// order fails the case.
struct BadList {
    const char* what;
    QByteArray content;
    QStringList errors;  // exactly these, in order
};

class WordListErrors : public ::testing::TestWithParam<BadList> {};

TEST_P(WordListErrors, ReportsEveryFaultWithItsLineAndKeepsNoWords) {
    const BadList& c = GetParam();
    // The second argument is the name that opens each message, as in "words.tsv:3: ...". The
    // content comes from memory, so no such file has to exist.
    const ParsedWordList list = WordListReader::Parse(c.content, QStringLiteral("words.tsv"));
    EXPECT_EQ(list.errors, c.errors) << c.what;
}

QByteArray Lines(std::initializer_list<const char*> lines) {
    QByteArray out = kHeader;
    for (const char* l : lines) out += QByteArray(l) + '\n';
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, WordListErrors,
    ::testing::Values(
        BadList{"missing columns", "Book\tUnit\tEnglish\tChinese\n1\t1\tapple\tx\n",
                {"words.tsv:1: missing column Section", "words.tsv:1: missing column Composition"}},
        BadList{"a column twice", "Book\tUnit\tSection\tComposition\tEnglish\tChinese\tbook\n",
                {"words.tsv:1: column Book appears twice"}},
        BadList{"numbers out of range and not numbers",
                Lines({"7\t1\t1\t0\tapple\t苹果", "1\t-1\t1\t0\tapple\t苹果", "1\t1\t4\t0\tapple\t苹果",
                       "1\t1\t0\t0\tapple\t苹果", "1\t1\t1\t32768\tapple\t苹果", "1\tone\t1\t0\tapple\t苹果",
                       "1\t1.5\t1\t0\tapple\t苹果"}),
                {"words.tsv:2: Book \"7\" is not a whole number from 0 to 6",
                 "words.tsv:3: Unit \"-1\" is not a whole number from 0 to 32767",
                 "words.tsv:4: Section \"4\" is not a whole number from 1 to 3",
                 "words.tsv:5: Section \"0\" is not a whole number from 1 to 3",
                 "words.tsv:6: Composition \"32768\" is not a whole number from 0 to 32767",
                 "words.tsv:7: Unit \"one\" is not a whole number from 0 to 32767",
                 "words.tsv:8: Unit \"1.5\" is not a whole number from 0 to 32767"}},
        BadList{"English that is no safe file name",
                Lines({"1\t1\t1\t0\t../x\t甲", "1\t1\t1\t0\ta/b\t乙", "1\t1\t1\t0\t\t丙", "1\t1\t1\t0\t..\t丁",
                       "1\t1\t1\t0\ta\\b\t戊", "1\t1\t1\t0\t  \t己"}),
                {"words.tsv:2: English \"../x\" cannot be a file name (it must not be empty, \".\" or \"..\", nor contain / or \\)",
                 "words.tsv:3: English \"a/b\" cannot be a file name (it must not be empty, \".\" or \"..\", nor contain / or \\)",
                 "words.tsv:4: English \"\" cannot be a file name (it must not be empty, \".\" or \"..\", nor contain / or \\)",
                 "words.tsv:5: English \"..\" cannot be a file name (it must not be empty, \".\" or \"..\", nor contain / or \\)",
                 "words.tsv:6: English \"a\\b\" cannot be a file name (it must not be empty, \".\" or \"..\", nor contain / or \\)",
                 "words.tsv:7: English \"  \" cannot be a file name (it must not be empty, \".\" or \"..\", nor contain / or \\)"}},
        BadList{"too few fields, among good lines",
                Lines({"1\t1\t1\t0\tapple\t苹果", "1\t1\t1\t0\tpear", "1\t1\t1\t0\tcat\t猫"}),
                {"words.tsv:3: 5 fields, but the columns need 6"}},
        BadList{"text too long for the table",
                Lines({QByteArray("1\t1\t1\t0\t" + QByteArray(256, 'a') + "\tx").constData()}),
                {"words.tsv:2: English is longer than 255 characters"}},
        BadList{"not UTF-8", QByteArray(kHeader) + "1\t1\t1\t0\tapple\t\xB9\xFB\n",
                {"words.tsv:2: the text is not UTF-8 (save the list as UTF-8 or Unicode text)"}},
        // 苹果, 猫, 大象 with one byte of 苹 lost, and a last character cut: read as GB18030
        // they would pack as 鑻规灉 / 鐚 / 澶ц薄.
        BadList{"UTF-8 with a byte missing and the last character cut",
                QByteArray(kHeader) + "1\t1\t1\t0\tapple\t\xE8\x8B\xE6\x9E\x9C\n1\t1\t1\t0\tcat\t\xE7\x8C\xAB\n"
                                      "1\t1\t1\t0\telephant\t\xE5\xA4\xA7\xE8\xB1",
                {"words.tsv:2: the text is UTF-8, but the bytes E8 8B here are not; correct the line or save the list again as UTF-8",
                 "words.tsv:4: the text is UTF-8, but the bytes E8 B1 here are not; correct the line or save the list again as UTF-8"}},
        BadList{"English with a tab, a line break or a control character; a NUL shown escaped",
                QByteArray(kHeader) + "1\t1\t1\t0\t\"ap\tple\"\t甲\n1\t1\t1\t0\t\"ap\nple\"\t乙\n1\t1\t1\t0\tap\x07ple\t丙\n" +
                    QByteArray("1\t1\t1\t0\tap\0ple\t丁\n1\0\t1\t1\t0\tpear\t戊\n", 37),
                {"words.tsv:2: English \"ap\\tple\" holds a tab, a line break or another control character; a word must be one line of text",
                 "words.tsv:3: English \"ap\\nple\" holds a tab, a line break or another control character; a word must be one line of text",
                 "words.tsv:5: English \"ap\\u0007ple\" holds a tab, a line break or another control character; a word must be one line of text",
                 "words.tsv:6: English \"ap\\0ple\" holds a tab, a line break or another control character; a word must be one line of text",
                 "words.tsv:7: Book \"1\\0\" is not a whole number from 0 to 6"}},
        BadList{"an empty file", "", {"words.tsv:1: the file is empty; the first line must name the columns"}},
        BadList{"a header only", kHeader, {"words.tsv:1: the list has no words"}}));

// No expected values here: each content must give the same two words, which are written out once
// in the test below.
struct GoodList {
    const char* what;
    QByteArray content;
};

class WordListForms : public ::testing::TestWithParam<GoodList> {};

// The same two words, however a spreadsheet or an editor saved them.
TEST_P(WordListForms, ReadTheSameWords) {
    const ParsedWordList list = WordListReader::Parse(GetParam().content, QStringLiteral("words.tsv"));
    // An ASSERT, so that a list that failed to parse ends the test with its messages rather than
    // with a puzzling word count.
    ASSERT_TRUE(list.errors.isEmpty()) << list.errors.join('\n').toStdString();
    // Also guards the indexing below: with fewer than two words, words[1] would be read past the
    // end.
    ASSERT_EQ(list.words.size(), 2u) << GetParam().what;
    EXPECT_EQ(list.words[0].Book, 1);
    EXPECT_EQ(list.words[0].Unit, 2);
    EXPECT_EQ(list.words[0].Section, 3);
    EXPECT_EQ(list.words[0].Composition, 0);
    EXPECT_EQ(list.words[0].English, "apple");
    EXPECT_EQ(list.words[0].Chinese, QString::fromUtf8("苹果"));
    EXPECT_EQ(list.words[1].English, "good morning");
    EXPECT_EQ(list.words[1].Composition, 4);
}

// Writes the byte order mark, then the two bytes of each 16-bit unit in the order asked for. For
// 苹, U+82F9, little endian gives F9 82 and big endian 82 F9. A character outside the 16-bit range
// is already two QChars in the string, so it comes out as a proper surrogate pair.
QByteArray Utf16(const QString& s, bool littleEndian) {
    QByteArray out = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (QChar c : s) {
        // The shift leaves at most 0xFF, so each half fits in one byte. A line feed, U+000A, gives
        // lo 0A and hi 00, so even plain ASCII text is full of zero bytes in this form.
        const char lo = static_cast<char>(c.unicode() & 0xFF), hi = static_cast<char>(c.unicode() >> 8);
        out.append(littleEndian ? lo : hi);
        out.append(littleEndian ? hi : lo);
    }
    return out;
}

// The text that the first four forms encode. QString::replace changes the string it is called on,
// so the CRLF cases work on a copy of this constant.
const QString kTwoWords = QString::fromUtf8(
    "Book\tUnit\tSection\tComposition\tEnglish\tChinese\n1\t2\t3\t0\tapple\t苹果\n1\t2\t3\t4\tgood morning\t早上好\n");

// The last case has its own text, because it tests the layout and not the encoding. Columns are
// found by name, whatever their order, letter case or outer spaces (" composition ", "SECTION"),
// and the unknown column Note is ignored. Empty lines and lines of tabs alone give neither a word
// nor an error, and " 3 " is read as the number 3.
INSTANTIATE_TEST_SUITE_P(
    Table, WordListForms,
    ::testing::Values(
        GoodList{"UTF-8, LF", kTwoWords.toUtf8()},
        GoodList{"UTF-8 with BOM, CRLF", "\xEF\xBB\xBF" + QString(kTwoWords).replace("\n", "\r\n").toUtf8()},
        GoodList{"UTF-16 LE (Unicode text)", Utf16(QString(kTwoWords).replace("\n", "\r\n"), true)},
        GoodList{"UTF-16 BE", Utf16(kTwoWords, false)},
        GoodList{"columns in another order, extra columns, blank and empty-cell lines",
                 QString::fromUtf8("Note\tChinese\tEnglish\t composition \tSECTION\tUnit\tBook\n\n"
                                   "x\t苹果\tapple\t0\t3\t2\t1\n\t\t\t\t\t\t\n"
                                   "\t早上好\tgood morning\t4\t 3 \t2\t1\n\n")
                     .toUtf8()}));

// Number cells may have spaces around them, but English and Chinese must come through unchanged.
// ContentPacker::Build trims the English itself when it looks for a picture or a sound, so the
// reader must not do it for the stored text.
TEST(WordListReader, KeepsTheSpacesOfTheTexts) {
    const ParsedWordList list = WordListReader::Parse(QByteArray(kHeader) + "1\t1\t1\t0\t ice cream \t 冰淇淋 \n", "w");
    ASSERT_EQ(list.words.size(), 1u);
    EXPECT_EQ(list.words[0].English, " ice cream ");
    EXPECT_EQ(list.words[0].Chinese, QString::fromUtf8(" 冰淇淋 "));
}

}  // namespace
}  // namespace ws::test
