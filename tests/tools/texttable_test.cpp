// SPDX-License-Identifier: GPL-3.0-or-later
// Word lists as spreadsheets save them: comma-separated text in its encodings, tab-separated
// text with the spreadsheet's quoting, the spreadsheet files themselves, and the checks that
// span the whole list.
#include "packer_helpers.h"

#include "packer/contentpacker.h"
#include "packer/spreadsheetconverter.h"
#include "packer/texttable.h"
#include "packer/wordlistreader.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

// A case is a whole file of two words. The first is apple, 苹果 in section 3 and the second has
// Composition 4 throughout, because the test checks those values for every case; a new case must
// keep to them. What differs is the second word's two texts and the encoding the reader reports.
struct CsvCase {
    const char* what;
    QByteArray content;
    QString english, chinese;  // of the second word
    const char* encoding;
};

class CsvForms : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvForms, ReadAsTheSpreadsheetMeantThem) {
    const CsvCase& c = GetParam();
    const ParsedWordList list = WordListReader::Parse(c.content, QStringLiteral("words.csv"));
    ASSERT_TRUE(list.errors.isEmpty()) << list.errors.join('\n').toStdString();
    // An ASSERT rather than an EXPECT, since the lines below index both words and would run past
    // the end of a shorter list. It also shows that the header and empty rows are not counted as
    // words.
    ASSERT_EQ(list.words.size(), 2u);
    EXPECT_EQ(list.words[0].English, "apple");
    EXPECT_EQ(list.words[0].Chinese, QString::fromUtf8("苹果"));
    // In the full-width case this 3 comes from the bytes EF BC 93, so the check covers the turning
    // of such digits into numbers as well as the plain ones.
    EXPECT_EQ(list.words[0].Section, 3);
    EXPECT_EQ(list.words[1].English, c.english);
    EXPECT_EQ(list.words[1].Chinese, c.chinese);
    EXPECT_EQ(list.words[1].Composition, 4);
    EXPECT_EQ(list.encoding, c.encoding);
}

// GB18030 extends GBK and gives these common characters the same two-byte codes, so its encoder
// can stand for a spreadsheet that saves GBK.
QByteArray Gbk(const char* utf8) { return QStringEncoder("GB18030")(QString::fromUtf8(utf8)); }

// It has no line end, so a case can go on with a line feed or a CRLF, or put a byte-order mark in
// front.
const char kCsvHeader[] = "Book,Unit,Section,Composition,English,Chinese";

// Within a quoted cell a doubled quote stands for one: "say ""hi""" is read as say "hi". The CRLF
// inside the quoted cell comes back as a single line feed, while the same CRLF outside quotes ends
// the row. A row of bare commas and a blank line both give no word. In the hex escapes a comma has
// to follow the last byte directly, as a letter from a to f or a digit would be taken into the
// escape.
INSTANTIATE_TEST_SUITE_P(
    Table, CsvForms,
    ::testing::Values(
        CsvCase{"plain", QByteArray(kCsvHeader) + "\n1,2,3,0,apple,苹果\n1,2,3,4,good morning,早上好\n", "good morning",
                QString::fromUtf8("早上好"), "UTF-8"},
        CsvCase{"quoted cells with commas", QByteArray(kCsvHeader) + "\n\"1\",2,3,0,\"apple\",苹果\n1,2,3,4,\"yes, please\",\"好的，谢谢\"\n",
                "yes, please", QString::fromUtf8("好的，谢谢"), "UTF-8"},
        CsvCase{"doubled quotes", QByteArray(kCsvHeader) + "\n1,2,3,0,apple,苹果\n1,2,3,4,\"say \"\"hi\"\"\",\"\"\"你好\"\"\"\n",
                "say \"hi\"", QString::fromUtf8("\"你好\""), "UTF-8"},
        CsvCase{"a line break inside a quoted cell, CRLF line ends",
                QByteArray(kCsvHeader) + "\r\n1,2,3,0,apple,苹果\r\n1,2,3,4,good morning,\"早上\r\n好\"\r\n", "good morning",
                QString::fromUtf8("早上\n好"), "UTF-8"},
        CsvCase{"byte-order mark, empty rows", "\xEF\xBB\xBF" + QByteArray(kCsvHeader) + "\n,,,,,\n1,2,3,0,apple,苹果\n\n1,2,3,4,cat,猫\n",
                "cat", QString::fromUtf8("猫"), "UTF-8"},
        CsvCase{"GBK, as a Chinese spreadsheet saves it",
                Gbk("Book,Unit,Section,Composition,English,Chinese\r\n1,2,3,0,apple,苹果\r\n1,2,3,4,\"yes, please\",好的\r\n"),
                "yes, please", QString::fromUtf8("好的"), "GB18030"},
        CsvCase{"full-width digits from a Chinese input method",
                QByteArray(kCsvHeader) + "\n\xEF\xBC\x91,\xEF\xBC\x92,\xEF\xBC\x93,0,apple,苹果\n1,2,3,\xEF\xBC\x94,cat,猫\n", "cat",
                QString::fromUtf8("猫"), "UTF-8"}));

// Taiwan's and Hong Kong's spreadsheets save CSV in Big5, which GB18030 would read without an
// error as other characters.
TEST(CsvForms, ABig5ListIsReadAsBig5) {
    // The words are in traditional characters and are encoded here at run time, so the source file
    // itself stays UTF-8. The checks below look at the characters too, as the right encoding name
    // alone would not show that the text was decoded with it.
    const QByteArray big5 = QStringEncoder("Big5")(QString::fromUtf8(
        "Book,Unit,Section,Composition,English,Chinese\n1,1,1,0,apple,蘋果\n1,1,1,0,cat,貓\n1,1,1,0,book,書本\n"
        "1,1,1,0,good morning,早安\n"));
    const ParsedWordList list = WordListReader::Parse(big5, QStringLiteral("words.csv"));
    ASSERT_TRUE(list.errors.isEmpty()) << list.errors.join('\n').toStdString();
    EXPECT_EQ(list.encoding, "Big5");
    ASSERT_EQ(list.words.size(), 4u);
    EXPECT_EQ(list.words[0].Chinese, QString::fromUtf8("蘋果"));
    EXPECT_EQ(list.words[2].Chinese, QString::fromUtf8("書本"));
    // A GBK list of the same words' simplified forms stays GB18030.
    EXPECT_EQ(WordListReader::Parse(Gbk("Book,Unit,Section,Composition,English,Chinese\n1,1,1,0,apple,苹果\n"
                                        "1,1,1,0,cat,猫\n1,1,1,0,book,书本\n1,1,1,0,good morning,早安\n"),
                                    QStringLiteral("words.csv")).encoding,
              "GB18030");
}

// The encoding reaches the user as a note in the pack result, beside a build that succeeded. The
// comparison is with the whole list, so a second note would fail the test, and the list is named
// without its folder.
TEST(CsvForms, ThePackerSaysWhichEncodingItRead) {
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/src/app");
    QFile f(dir.path() + "/src/words.csv");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Gbk("Book,Unit,Section,Composition,English,Chinese\n1,1,1,0,apple,苹果\n"));
    // QFile buffers what it is given; closing puts the bytes on disk before the packer opens the
    // same path.
    f.close();
    PackOptions options;
    options.speakMissing = false;
    const PackResult r = ContentPacker(QString()).Build(dir.path() + "/src", dir.path() + "/out", options);
    ASSERT_TRUE(r.ok()) << r.errors.join('\n').toStdString();
    EXPECT_EQ(r.notes, QStringList{"words.csv was read as GB18030"});
}

TEST(CsvErrors, NameTheLineAndTheFault) {
    struct Case {
        const char* what;
        QByteArray content;
        QStringList errors;
    };
    const Case cases[] = {
        {"a quoted cell never closed", QByteArray(kCsvHeader) + "\n1,1,1,0,apple,x\n1,1,1,0,\"pear,y\n1,1,1,0,cat,z\n",
         {"words.csv:3: a quoted cell is not closed"}},
        {"text after a closing quote", QByteArray(kCsvHeader) + "\n1,1,1,0,\"apple\" pie,x\n",
         {"words.csv:2: text after the closing quote of a cell"}},
        {"a wrong field, as in tab-separated lists", QByteArray(kCsvHeader) + "\n1,1,9,0,apple,x\n",
         {"words.csv:2: Section \"9\" is not a whole number from 1 to 3"}},
        {"neither UTF-8 nor GB18030", QByteArray(kCsvHeader) + "\n1,1,1,0,apple,\xFF\xFF\n",
         {"words.csv:1: the text is neither UTF-8 nor GB18030"}},
        {"UTF-8 with a byte missing is not read as GB18030",
         QByteArray(kCsvHeader) + "\n1,1,1,0,apple,\xE8\x8B\xE6\x9E\x9C\n1,1,1,0,cat,\xE7\x8C\n1,1,1,0,elephant,\xE5\xA4\xA7\xE8\xB1\xA1\n",
         {"words.csv:2: the text is UTF-8, but the bytes E8 8B here are not; correct the line or save the list again as UTF-8",
          "words.csv:3: the text is UTF-8, but the bytes E7 8C here are not; correct the line or save the list again as UTF-8"}},
        {"UTF-8 whose last character is cut: one valid sequence against one cut",
         QByteArray(kCsvHeader) + "\n1,1,1,0,apple,\xE8\x8B\xB9\xE6\x9E",
         {"words.csv:2: the text is UTF-8, but the bytes E6 9E here are not; correct the line or save the list again as UTF-8"}},
        {"UTF-8 with its mark, damaged all over", "\xEF\xBB\xBF" + QByteArray(kCsvHeader) + "\n1,1,1,0,apple,\xB9\xFB\n",
         {"words.csv:2: the text is UTF-8, but the bytes B9 here are not; correct the line or save the list again as UTF-8",
          "words.csv:2: the text is UTF-8, but the bytes FB here are not; correct the line or save the list again as UTF-8"}},
    };
    // EXPECT lets the remaining cases run after a failure, and the text in what tells which one
    // failed.
    for (const Case& c : cases)
        EXPECT_EQ(WordListReader::Parse(c.content, "words.csv").errors, c.errors) << c.what;
}

// A quote opens a quoted cell only as the cell's first character. The first data row starts both
// its texts with one, so the tab stays in the cell and doubled quotes become single; in 5" ruler
// and x"y the quote comes later and is ordinary text.
TEST(TsvQuoting, CellsQuotedTheWaySpreadsheetsSaveThemAreUnquoted) {
    const QByteArray tsv = "Book\tUnit\tSection\tComposition\tEnglish\tChinese\n"
                           "1\t1\t1\t0\t\"a\tb\"\t\"say \"\"hi\"\"\"\n"
                           "1\t1\t1\t0\t5\" ruler\tx\"y\n"
                           "1\t1\t1\t0\t\"two\nlines\"\tz\n"
                           "1\t1\t1\t0\tlast\tw\n";
    // The table's cells as the spreadsheet meant them; a tab or a line break in English is
    // refused by the word list's own checks (below), not by the reading.
    const TextTable table = TextTableReader::Parse(tsv, TextTableReader::Format::Tsv, "words.tsv");
    ASSERT_TRUE(table.errors.isEmpty()) << table.errors.join('\n').toStdString();
    ASSERT_EQ(table.rows.size(), 4u);
    EXPECT_EQ(table.rows[0].cells[4], "a\tb");
    EXPECT_EQ(table.rows[0].cells[5], "say \"hi\"");
    EXPECT_EQ(table.rows[1].cells[4], "5\" ruler");  // a quote inside a cell stays as written
    EXPECT_EQ(table.rows[1].cells[5], "x\"y");
    EXPECT_EQ(table.rows[2].cells[4], "two\nlines");
    // Lines are counted in the file, so errors after a cell with a line break stay right.
    const ParsedWordList bad = WordListReader::Parse(tsv + "1\t1\t7\t0\tbad\tv\n", "words.tsv");
    // Guards the call of back() below, which must not be made on an empty list.
    ASSERT_FALSE(bad.errors.isEmpty());
    EXPECT_EQ(bad.errors.back(), "words.tsv:7: Section \"7\" is not a whole number from 1 to 3");
}

// The limit applies to a unit over all its sections, and the error names the line of the first
// word beyond it.
TEST(WholeListChecks, AUnitOverTheProgramsCountIsAnErrorAndNothingIsWritten) {
    QByteArray tsv = "Book\tUnit\tSection\tComposition\tEnglish\tChinese\n";
    for (int i = 0; i < WordListReader::kMaxUnitWords + 1; ++i)
        tsv += "2\t5\t" + QByteArray::number(1 + i % 3) + "\t0\tw" + QByteArray::number(i) + "\tx\n";
    tsv += "2\t6\t1\t0\tother\tx\n";
    // Not const, because replaceInStrings below changes the errors in place.
    ParsedWordList list = WordListReader::Parse(tsv, "words.tsv");
    EXPECT_EQ(list.errors, QStringList{"words.tsv:32769: book 2 unit 5 has more than 32767 words; the program cannot show it"});

    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/src/app");
    QFile f(dir.path() + "/src/words.tsv");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tsv);
    f.close();
    const PackResult r = ContentPacker(QString()).Build(dir.path() + "/src", dir.path() + "/out", QString());
    // The packer must give the same errors as the parser, with the list's full path in place of
    // the bare name that was passed to Parse.
    EXPECT_EQ(r.errors, list.errors.replaceInStrings("words.tsv", dir.path() + "/src/words.tsv"));
    // Hidden entries are listed too, so this would notice a leftover working folder with a dot
    // name as well as the output folder itself.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"src"});
}

TEST(WholeListChecks, DuplicateWordsInOneSectionAreWarnedNamingBothLines) {
    const QByteArray tsv = "Book\tUnit\tSection\tComposition\tEnglish\tChinese\n"
                           "1\t1\t1\t0\tapple\ta\n"
                           "1\t1\t2\t0\tapple\ta\n"   // another section: packed, sharing the files
                           "1\t1\t1\t0\t Apple\tb\n"  // the same word, as its files see it
                           "2\t1\t1\t0\tapple\ta\n";   // another book: the same
    const ParsedWordList list = WordListReader::Parse(tsv, "words.tsv");
    EXPECT_TRUE(list.errors.isEmpty());
    EXPECT_EQ(list.words.size(), 4u);
    const QString shared = "\"apple\" is also in book 1 unit 1 section 1, on line 2; both show one picture and play one sound";
    EXPECT_EQ(list.warnings, (QStringList{"words.tsv:3: " + shared,
                                          "words.tsv:4: \"Apple\" is already in book 1 unit 1 section 1, on line 2",
                                          "words.tsv:5: " + shared}));
}

// The parameter is a file name in tests/tools/data; ToolFor and PackageFor take that name to tell
// which converter it needs.
class Spreadsheets : public ::testing::TestWithParam<const char*> {};

TEST_P(Spreadsheets, AreReadThroughTheirConverter) {
    const QString name = QString::fromLatin1(GetParam());
    // A machine without the converter skips the case instead of failing it, and the skip message
    // says what to install.
    if (QStandardPaths::findExecutable(SpreadsheetConverter::ToolFor(name)).isEmpty())
        GTEST_SKIP() << SpreadsheetConverter::ToolFor(name).toStdString() << " is not installed (Debian package "
                     << SpreadsheetConverter::PackageFor(name).toStdString() << ")";
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/src");
    // The list is read from a copy in a folder of its own, so that the listing at the end can show
    // whatever the reading leaves behind.
    ASSERT_TRUE(QFile::copy(QStringLiteral(WS_SOURCE_DIR "/tests/tools/data/") + name, dir.path() + "/src/" + name));
    const ParsedWordList list = WordListReader::Read(dir.path() + "/src/" + name);
    ASSERT_TRUE(list.errors.isEmpty()) << list.errors.join('\n').toStdString();
    ASSERT_EQ(list.words.size(), 2u);
    // The comma belongs to the cell. It would split the English text in two if quoting were lost
    // on the way through the converter.
    EXPECT_EQ(list.words[1].English, "good morning, class");
    EXPECT_EQ(list.words[1].Chinese, QString::fromUtf8("早上好"));
    EXPECT_EQ(list.words[1].Composition, 4);
    // Nothing but the list was left beside it.
    EXPECT_EQ(QDir(dir.path() + "/src").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{name});
}

// Instantiated tests belong to the suite Table/Spreadsheets, which is why the plain TESTs below
// can use the name Spreadsheets without sharing the fixture class.
INSTANTIATE_TEST_SUITE_P(Table, Spreadsheets, ::testing::Values("words.xlsx", "words.ods"));

// One line naming the file, whatever the converter would have printed.
TEST(Spreadsheets, AFileThatIsNoSpreadsheetSaysSoInOneLine) {
    QTemporaryDir dir;
    struct Case {
        const char* what;
        QByteArray bytes;
        QString error;  // empty: the converter's failure, said in one line
    };
    // A ZIP archive holding one text file, the way a renamed archive would come.
    const QByteArray zip = QByteArray::fromBase64(
        "UEsDBBQAAAAAAKMLk116em/tAwAAAAMAAAAFAAAAYS50eHRoaQpQSwECFAMUAAAAAACjC5Ndenpv7QMAAAADAAAABQAAAAAAAAAA"
        "AAAApIEAAAAAYS50eHRQSwUGAAAAAAEAAQAzAAAAJgAAAAAA");
    // The renamed text must be refused with this message whether or not xlsx2csv is installed. The
    // archive is a real ZIP file, so its refusal is expected from the converter.
    const Case cases[] = {
        {"text renamed", "Book,Unit\n1,1\n",
         "words.xlsx is not a spreadsheet file; save the list again from the spreadsheet program, or as words.csv"},
        {"an archive of something else", zip, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the case that needs the converter is passed over. GTEST_SKIP here would leave the
        // function and mark the whole test as skipped.
        if (c.error.isEmpty() && QStandardPaths::findExecutable("xlsx2csv").isEmpty()) continue;
        const QString path = dir.path() + "/words.xlsx";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        const QStringList errors = WordListReader::Read(path).errors;
        ASSERT_EQ(errors.size(), 1);
        // Traceback is how Python's error output begins, and :0: would be a line number for a
        // fault that belongs to no line.
        EXPECT_FALSE(errors[0].contains('\n') || errors[0].contains("Traceback") || errors[0].contains(":0:"))
            << errors[0].toStdString();
        if (!c.error.isEmpty()) EXPECT_EQ(errors[0], path + ": " + c.error);
        else EXPECT_TRUE(errors[0].startsWith(path + ": xlsx2csv could not read words.xlsx")) << errors[0].toStdString();
    }
}

// The two files need not exist: the message about the converter is expected before anything is
// opened.
TEST(Spreadsheets, WithoutTheConverterTheMessageNamesThePackage) {
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    // An empty folder as PATH hides the converters even where they are installed. The environment
    // belongs to the whole process, so PATH is put back before the checks, and no ASSERT stands in
    // between that could return early and leave later tests without it.
    qputenv("PATH", QFile::encodeName(empty.path()));
    const ParsedWordList xlsx = WordListReader::Read("/somewhere/words.xlsx");
    const ParsedWordList ods = WordListReader::Read("/somewhere/words.ods");
    qputenv("PATH", path);
    EXPECT_EQ(xlsx.errors, QStringList{"/somewhere/words.xlsx:0: words.xlsx needs xlsx2csv to be read; install the "
                                       "Debian package xlsx2csv, or save the list from the spreadsheet as words.csv"});
    // Here the tool and its package have different names, soffice and libreoffice-calc, so a
    // message that mixed them up would show; for xlsx2csv they are the same.
    EXPECT_EQ(ods.errors, QStringList{"/somewhere/words.ods:0: words.ods needs soffice to be read; install the "
                                      "Debian package libreoffice-calc, or save the list from the spreadsheet as words.csv"});
}

}  // namespace
}  // namespace ws::test
