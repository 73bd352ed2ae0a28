// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/rtfreader.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <random>

namespace ws::test {
namespace {

// The blocks' texts joined by "\n"; line breaks inside a block stay U+2028.
QString Text(const QTextDocument& doc) {
    // An empty paragraph is a block with empty text and still counts in the join, so a\par\par b
    // reads "a\n\nb".
    QStringList blocks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) blocks << b.text();
    return blocks.join(u'\n');
}

// Each call loads into a new document, so no text or format of an earlier case can reach the next
// one.
QString Read(const QByteArray& data) {
    QTextDocument doc;
    RtfReader::Load(data, doc);
    return Text(doc);
}

// The format of the first fragment that contains `needle`.
QTextCharFormat FormatOf(const QTextDocument& doc, const QString& needle) {
    // A fragment is a run of one format, so a needle that spans a change of format is not found.
    // The first match wins: a needle must not also occur in an earlier run.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(needle)) return it.fragment().charFormat();
    ADD_FAILURE() << "no fragment holds " << needle.toStdString();
    return {};
}

// A file that cannot be opened and an empty one both give an empty array; the callers take either
// as "not built".
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString SampleHelpPath() { return QStringLiteral(WS_SAMPLE_CONTENT_DIR "/AppPics/ppkhelp.txt"); }

TEST(RtfReaderTest, DecodesTextEscapesAndBreaks) {
    struct Case {
        const char* rtf;
        QString text;
    };
    const Case cases[] = {
        {R"({\rtf1\ansi\ansicpg936 \'b5\'a5\'b4\'ca})", QStringLiteral("单词")},
        {R"({\rtf1\ansi\ansicpg936\uc1\u21333?\u-29747?})", QStringLiteral("单词")},
        // \uc counts bytes of the stand-in text; \uc0 has none.
        {R"({\rtf1\ansicpg936\uc2\u21333\'b5\'a5\u35789\'b4\'ca})", QStringLiteral("单词")},
        {R"({\rtf1\uc0\u21333 A})", QStringLiteral("单A")},
        {R"({\rtf1\uc1\u21333{x}y})", QStringLiteral("单xy")},
        {R"({\rtf1\u-10179?\u-8704?})", QStringLiteral("\U0001F600")},
        // A font's character set decides its bytes' code page.
        {R"({\rtf1\ansi{\fonttbl{\f0\fswiss Arial;}{\f1\fnil\fcharset134 SimSun;}}\f1 \'b5\'a5\f0 caf\'e9})",
         QStringLiteral("单café")},
        {R"({\rtf1 a\\b\{c\}})", QStringLiteral("a\\b{c}")},
        {"{\\rtf1 a\\tab b\\line c\\par d\\\r\ne}", QStringLiteral("a\tb\u2028c\nd\ne")},
        {R"({\rtf1 a\par\par b\~c\emdash})", QStringLiteral("a\n\nb\u00A0c\u2014")},
        {R"({\rtf1 line one
line two})", QStringLiteral("line oneline two")},
        {R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red255\green0\blue0;}{\*\generator Riched20;})"
         R"({\info{\title T}}{\pict\pngblip 89504e47}{\stylesheet{\s0 Normal;}}Hi})",
         QStringLiteral("Hi")},
        {R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})", QStringLiteral("link")},
        // Binary data may hold braces; it is stepped over as a whole.
        {R"({\rtf1 a{\*\x\bin3 }{}}b})", QStringLiteral("ab")},
        {R"({\rtf1 a\bin2 {}b})", QStringLiteral("ab")},
        {R"({\rtf1 a}b)", QStringLiteral("a")},
        {"{\\rtf1 a\\'00\\'01b\\u0?\\u-560?}", QStringLiteral("ab\uFFFD")},
        {R"({\rtf1 \unknownword123 x\fs99999999999999999 y})", QStringLiteral("xy")},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.rtf), c.text) << c.rtf;
}

TEST(RtfReaderTest, RunsCarryBoldItalicUnderlineSizeColourAndFont) {
    const QByteArray rtf =
        R"({\rtf1\ansi\ansicpg936\deff1{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce\'cc\'e5;}{\f1\fswiss Arial;}})"
        R"({\colortbl ;\red255\green0\blue0;\red0\green0\blue128;}\fs24 plain {\b bold}{\i ital})"
        R"({\ul under\ulnone none}\b\i0 heavy\b0 {\cf1 red}{\cf2\fs36 navy}{\cf9 nocolour})"
        R"({\f0 song}\plain after})";
    QTextDocument doc;
    RtfReader::Load(rtf, doc);
    EXPECT_EQ(Text(doc), QStringLiteral("plain bolditalundernoneheavyrednavynocoloursongafter"));

    struct Run {
        const char* text;
        bool bold, italic, underline;
        double points;
        QColor colour;  // invalid: the automatic colour
        QString family;
    };
    const QString arial = QStringLiteral("Arial");
    const Run runs[] = {
        {"plain", false, false, false, 12, {}, arial},
        {"bold", true, false, false, 12, {}, arial},
        {"ital", false, true, false, 12, {}, arial},
        {"under", false, false, true, 12, {}, arial},
        {"none", false, false, false, 12, {}, arial},
        {"heavy", true, false, false, 12, {}, arial},
        {"red", false, false, false, 12, QColor(255, 0, 0), arial},
        {"navy", false, false, false, 18, QColor(0, 0, 128), arial},
        {"nocolour", false, false, false, 12, {}, arial},
        {"song", false, false, false, 12, {}, QStringLiteral("宋体")},
        {"after", false, false, false, 12, {}, arial},
    };
    for (const Run& r : runs) {
        const QTextCharFormat f = FormatOf(doc, QString::fromUtf8(r.text));
        // Any weight from bold upwards counts as bold.
        EXPECT_EQ(f.fontWeight() >= QFont::Bold, r.bold) << r.text;
        EXPECT_EQ(f.fontItalic(), r.italic) << r.text;
        EXPECT_EQ(f.fontUnderline(), r.underline) << r.text;
        EXPECT_EQ(f.fontPointSize(), r.points) << r.text;
        // The property itself is checked because an unset foreground still yields a brush with a
        // black colour, which would hide the difference between automatic and explicit black.
        EXPECT_EQ(f.hasProperty(QTextFormat::ForegroundBrush), r.colour.isValid()) << r.text;
        if (r.colour.isValid()) {
            EXPECT_EQ(f.foreground().color(), r.colour) << r.text;
        }
        // value(0) gives an empty string when the run names no family, so that shows as a mismatch
        // and not as an index out of range.
        EXPECT_EQ(f.fontFamilies().toStringList().value(0), r.family) << r.text;
    }
}

TEST(RtfReaderTest, ParagraphsKeepTheirAlignment) {
    QTextDocument doc;
    // The centring would carry on into the second paragraph without its \pard, and \qr comes after
    // the \par, so it must touch the third paragraph alone.
    RtfReader::Load(R"({\rtf1\pard\qc centre\par\pard left\par\qr right\par})", doc);
    const Qt::Alignment expected[] = {Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignRight};
    QTextBlock block = doc.begin();
    for (Qt::Alignment a : expected) {
        ASSERT_TRUE(block.isValid());
        // The mask drops vertical flags, which may be set beside the horizontal ones.
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, a) << block.text().toStdString();
        block = block.next();
    }
}

TEST(RtfReaderTest, TheSampleHelpTextReadsAsItsSource) {
    const QByteArray rtf = ReadFile(SampleHelpPath());
    const QByteArray source = ReadFile(QStringLiteral(WS_SOURCE_DIR "/content/help/ppkhelp.utf8.txt"));
    if (rtf.isEmpty() || source.isEmpty()) GTEST_SKIP() << "the sample help text has not been built";
    QTextDocument doc;
    RtfReader::Load(rtf, doc);
    const QString text = Text(doc);
    EXPECT_FALSE(text.contains(u'\\'));
    EXPECT_FALSE(text.contains(u'{'));
    int checked = 0;
    // The source marks headings, list items and bold text with signs that the built text lacks, so
    // they are taken off first: "- **a** b" is looked for as "a b". Lines are only searched for,
    // so their order is not checked.
    for (QString line : QString::fromUtf8(source).split(u'\n')) {
        line = line.trimmed().remove(QStringLiteral("**"));
        if (line.startsWith(QStringLiteral("# ")) || line.startsWith(QStringLiteral("- ")))
            line = line.mid(2);
        if (line.isEmpty()) continue;
        EXPECT_TRUE(text.contains(line)) << line.toStdString();
        ++checked;
    }
    // Without this a source with hardly any text would pass with nothing compared.
    EXPECT_GT(checked, 3);
    // The title is the first paragraph: centred and bold.
    EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_GE(doc.begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);
}

TEST(RtfReaderTest, OtherFilesAreShownAsPlainText) {
    struct Case {
        QByteArray data;
        QString text;
    };
    // CR LF and a lone CR each become one line break, and a byte order mark is dropped. A header
    // cut short or preceded by a space does not make rich text, so its control words stay visible.
    // The "bom" literal is split because b is a hex digit and would otherwise be read as part of
    // the \xBF escape.
    const Case cases[] = {
        {"\xE5\x8D\x95\xE8\xAF\x8D\r\nword\rend", QStringLiteral("单词\nword\nend")},
        {"\xEF\xBB\xBF" "bom", QStringLiteral("bom")},
        {"\xB5\xA5\xB4\xCA ok", QStringLiteral("单词 ok")},  // GB18030, not valid UTF-8
        {"{\\rt", QStringLiteral("{\\rt")},
        {" {\\rtf1 \\b x}", QStringLiteral(" {\\rtf1 \\b x}")},
        {"", QStringLiteral("")},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(RtfReader::IsRichText(c.data));
        EXPECT_EQ(Read(c.data), c.text) << c.data.toStdString();
    }
}

TEST(RtfReaderTest, LoadingReplacesWhatTheDocumentHeld) {
    QTextDocument doc;
    RtfReader::Load("{\\rtf1 {\\b first}}", doc);
    // Plain text sets no weight of its own, so bold left over from the first load would show here.
    RtfReader::Load("second", doc);
    EXPECT_EQ(Text(doc), QStringLiteral("second"));
    EXPECT_LT(doc.begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);
}

// Random and broken input must neither crash nor hang, and a truncated file shows a prefix
// of what the whole file shows.
TEST(RtfReaderTest, SurvivesRandomAndTruncatedInput) {
    // The seed is fixed and the generator's sequence is set by the standard, so a failing round
    // comes back on every run.
    std::mt19937 random(20240611);
    // Gives 0 to n - 1; n must be above zero, as it is the divisor.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char* pieces[] = {
        "{", "}", "{\\*", "\\b", "\\b0", "\\i", "\\ul", "\\ulnone", "\\par", "\\line", "\\tab",
        "\\fs", "\\fs-7", "\\fs99999999999", "\\cf3", "\\cf-1", "\\f1", "\\f999999", "\\u-5",
        "\\u70000", "\\u21333", "\\uc9999", "\\uc0", "\\'b5", "\\'a", "\\'", "\\bin",
        "\\bin99999999", "\\bin-4", "\\fonttbl", "\\colortbl", ";", "\\red300", "\\green-2",
        "\\fcharset134", "\\cpg65001", "\\ansicpg", "\\ansicpg0", "\\ansicpg99999", "\\deff7",
        "\\pict", "\\plain", "\\pard", "\\qc", "\\li-99999999", "\\fi99999", " ", "x", "\\",
        "\\\\", "\\{", "\\~", "\\-", "\r\n", "\xB5\xA5", "\xFF", "\\u-560?", "\\u-10179",
    };
    const int pieceCount = static_cast<int>(std::size(pieces));
    for (int round = 0; round < 3000; ++round) {
        QByteArray data;
        if (round % 3 == 0) {
            data.resize(pick(400));
            for (char& c : data) c = static_cast<char>(random());
            // Of the rounds with random bytes the odd ones (3, 9, 15) get the header and go
            // through the rich text parser; the even ones test the choice of format and the plain
            // text path.
            if (round % 2) data.prepend("{\\rtf1");
        } else {
            data = "{\\rtf1\\ansi\\ansicpg936";
            for (int n = pick(120); n > 0; --n) {
                data += pieces[pick(pieceCount)];
                // About one piece in three gets a number from -5000 to 94999 glued on, which
                // becomes or lengthens the parameter of a control word: "\\fs" may turn into
                // "\\fs-312".
                if (pick(3) == 0) data += QByteArray::number(pick(100000) - 5000);
            }
        }
        QTextDocument doc;
        RtfReader::Load(data, doc);
        EXPECT_FALSE(doc.toRawText().contains(QChar(0xFDD0))) << data.toHex().toStdString();
    }

    // Nesting this deep would exhaust the stack of a parser that recursed for each group. There
    // are also more closing braces than open groups, and the surplus must do no harm.
    const QByteArray deep = "{\\rtf1" + QByteArray(200000, '{') + "\\b deep" + QByteArray(300000, '}');
    EXPECT_EQ(Read(deep), QStringLiteral("deep"));
    // The first brace closes the outermost group, and whatever follows it, here the x, is not
    // shown.
    EXPECT_EQ(Read("{\\rtf1" + QByteArray(100000, '}') + "x"), QString());

    QByteArray sample = ReadFile(SampleHelpPath());
    // Stands in when the help text has not been built, so the truncation check runs either way.
    if (sample.isEmpty())
        sample = R"({\rtf1\ansi\ansicpg936{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce;}})"
                 R"({\colortbl ;\red128\green0\blue128;}\pard\qc\cf1\b\fs32 \'b5\'a5\'b4\'ca\b0\par)"
                 R"(\pard\fi-300\li420{\cf1 \'a1\'f1} word\par})";
    const QString whole = Read(sample);
    // An empty whole would make the prefix check below say nothing.
    ASSERT_FALSE(whole.isEmpty());
    // Every cut parses its prefix from the start, so a large sample is cut in steps: 9000 bytes
    // give a step of 6 and 1500 cuts. The lower bound of 1 keeps the loop moving for a sample
    // under 1500 bytes.
    const int step = std::max<int>(1, static_cast<int>(sample.size() / 1500));
    for (qsizetype cut = 0; cut < sample.size(); cut += step) {
        // The cut may fall anywhere, even inside an escape such as \'b5 or between the two bytes
        // of one character.
        const QString part = Read(sample.left(cut));
        // A cut in a control word's parameter may leave its sign behind as text.
        EXPECT_TRUE(whole.startsWith(part.chopped(part.isEmpty() ? 0 : 1))) << "cut at " << cut;
    }
}

}  // namespace
}  // namespace ws::test
