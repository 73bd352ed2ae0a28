// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/wordlistreader.h"

#include "packer/spreadsheetconverter.h"
#include "packer/texttable.h"

#include "store/appfolder.h"
#include "text/wordkey.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace ws {

namespace {

// Turns a word list into checked word entries, with errors and warnings that name the line. Read
// picks the source: a spreadsheet goes through its converter and is parsed as comma-separated
// text, while another file is parsed by its extension. Parse first has the text cut into rows,
// then matches the header to the six columns and stops there if anything has gone wrong so far.
// After that it checks row by row: a bad row adds its errors and is left out, and good rows are
// compared with earlier ones through maps that live for one call. Words can be present beside
// errors, so a caller has to look at the errors first.
enum Field { kBook, kUnit, kSection, kComposition, kEnglish, kChinese, kFieldCount };
constexpr std::array<const char*, kFieldCount> kNames = {"Book", "Unit", "Section", "Composition",
                                                          "English", "Chinese"};
// The count is in UTF-16 units, as QString::size() gives it. WriteWordDatabase throws for longer
// text, so checking here turns that into an error with a line number.
constexpr int kMaxText = 255;  // characters of a Text column

// Declared ahead of its definition because Number needs it.
bool HasControl(const QString& text);

// Gives no value for text that is not a number, for one too big for an int and for one outside low
// to high, both ends included.
std::optional<int> Number(const QString& field, int low, int high) {
    bool ok = false;
    // Full-width digits from a Chinese input method are the digits a child would type.
    const QString t = TidyEnglish(field);
    // toInt would stop at a NUL and take "1\0" for 1.
    if (HasControl(t)) return std::nullopt;
    const int v = t.toInt(&ok, 10);
    // toInt would accept "+3" as 3, so the sign is refused by hand. A minus needs no such test
    // while every low is 0 or more: "-1" parses and then fails the range.
    if (!ok || t.startsWith(QLatin1Char('+')) || v < low || v > high) return std::nullopt;
    return v;
}

// A cell as a message quotes it: control characters written out, so a NUL or a line break
// neither cuts the message nor breaks its line.
QString Shown(const QString& cell) {
    QString out;
    for (const QChar c : cell) {
        const char16_t u = c.unicode();
        if (u == '\t') out += QLatin1String("\\t");
        else if (u == '\n') out += QLatin1String("\\n");
        else if (u == '\r') out += QLatin1String("\\r");
        else if (u == 0) out += QLatin1String("\\0");
        else if (c.category() == QChar::Other_Control) out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else out += c;
    }
    return out;
}

// Other_Control covers U+0000 to U+001F and U+007F to U+009F, so tabs and line breaks count, while
// ordinary and full-width spaces do not.
bool HasControl(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

}  // namespace

ParsedWordList WordListReader::Parse(const QByteArray& content, const QString& displayName) {
    return Parse(content, displayName, TextTableReader::FormatOf(displayName));
}

ParsedWordList WordListReader::Parse(const QByteArray& content, const QString& displayName,
                                     TextTableReader::Format format) {
    ParsedWordList list;
    auto error = [&](int line, const QString& reason) {
        list.errors << QStringLiteral("%1:%2: %3").arg(displayName).arg(line).arg(reason);
    };
    const TextTable table = TextTableReader::Parse(content, format, displayName);
    list.encoding = table.encoding;
    // These already carry the file name and line, so they are added as they are and not passed
    // through error().
    list.errors << table.errors;
    if (table.headerLine == 0) {
        // A table without a header may also come from text that could not be decoded. Its error is
        // then in the list already, and "empty" would be the wrong reason.
        if (list.errors.isEmpty()) error(1, QCoreApplication::translate("wordpack", "the file is empty; the first line must name the columns"));
        return list;
    }
    const int headerLine = table.headerLine;
    const QStringList& header = table.header;
    std::array<int, kFieldCount> at;
    // -1 marks a column not found yet; both the duplicate and the missing test rely on it.
    at.fill(-1);
    for (int i = 0; i < header.size(); ++i) {
        for (int f = 0; f < kFieldCount; ++f) {
            // Spaces around a name and its case do not matter, so " english " is the English
            // column. A header cell that matches no name is passed over, which is how extra
            // columns are ignored.
            if (header[i].trimmed().compare(QLatin1String(kNames[f]), Qt::CaseInsensitive) != 0) continue;
            if (at[f] >= 0)
                error(headerLine, QCoreApplication::translate("wordpack", "column %1 appears twice").arg(QLatin1String(kNames[f])));
            else
                at[f] = i;
        }
    }
    int needed = 0;
    for (int f = 0; f < kFieldCount; ++f) {
        if (at[f] < 0) error(headerLine, QCoreApplication::translate("wordpack", "missing column %1").arg(QLatin1String(kNames[f])));
        // The cells a row must have to reach the last column in use. With the six columns first
        // and a seventh for remarks this is 6, so a row that ends before the remarks is accepted.
        // A missing column adds 0 here.
        needed = std::max(needed, at[f] + 1);
    }
    // Past this point every entry of `at` is a valid index, which the row loop uses unchecked.
    // Errors from reading the table stop here as well, so the rows are checked only once the text
    // itself reads cleanly.
    if (!list.errors.isEmpty()) return list;

    // Accepted words per book and unit. The test below is for equality with the limit plus one, so
    // an oversized unit gives one error, at its first word too many.
    std::map<std::pair<int16_t, int16_t>, int> unitSizes;
    QHash<QString, int> firstLine;  // book, unit, section and folded English -> line
    struct Place {
        int16_t book, unit, section;
        int line;
    };
    QHash<QString, Place> firstPlace;  // folded English -> where it first stands
    for (const TextTable::Row& row : table.rows) {
        const QStringList& fields = row.cells;
        const int lineNo = row.line;
        // Checked before any cell is touched, since the code below indexes the row by column.
        if (fields.size() < needed) {
            error(lineNo, QCoreApplication::translate("wordpack", "%1 fields, but the columns need %2").arg(fields.size()).arg(needed));
            continue;
        }
        WordEntry w;
        bool ok = true;
        // Reports and clears `ok` instead of leaving the row, so one run shows all the bad numbers
        // of a row together.
        auto number = [&](Field f, int low, int high, int16_t& into) {
            const auto v = Number(fields[at[f]], low, high);
            if (!v) {
                error(lineNo, QCoreApplication::translate("wordpack", "%1 \"%2\" is not a whole number from %3 to %4")
                                  .arg(QLatin1String(kNames[f]), Shown(fields[at[f]]))
                                  .arg(low)
                                  .arg(high));
                ok = false;
                return;
            }
            // The cast loses nothing, as no range asked for below goes beyond 32767.
            into = static_cast<int16_t>(*v);
        };
        number(kBook, 0, 6, w.Book);
        number(kUnit, 0, 32767, w.Unit);
        number(kSection, 1, 3, w.Section);
        number(kComposition, 0, 32767, w.Composition);
        // The cell is stored untrimmed; trimming is done only where the word is compared, named or
        // shown.
        w.English = fields[at[kEnglish]];
        w.Chinese = fields[at[kChinese]];
        // The trimmed English names the word's picture and sound files.
        // It names files and stands in `wordpack show`'s tab-separated columns.
        if (HasControl(w.English)) {
            error(lineNo, QCoreApplication::translate("wordpack", "English \"%1\" holds a tab, a line break or another "
                                                                  "control character; a word must be one line of text")
                              .arg(Shown(w.English)));
            ok = false;
        } else if (!AppFolder::IsSafeName(w.English.trimmed())) {
            error(lineNo, QCoreApplication::translate("wordpack", "English \"%1\" cannot be a file name (it must not be empty, "
                                         "\".\" or \"..\", nor contain / or \\)")
                              .arg(w.English));
            ok = false;
        } else if (w.English.size() > kMaxText) {
            error(lineNo, QCoreApplication::translate("wordpack", "English is longer than %1 characters").arg(kMaxText));
            ok = false;
        }
        if (w.Chinese.size() > kMaxText) {
            error(lineNo, QCoreApplication::translate("wordpack", "Chinese is longer than %1 characters").arg(kMaxText));
            ok = false;
        }
        // A rejected row is neither counted nor remembered, so later warnings never point to a
        // line that is not packed.
        if (!ok) continue;
        if (w.Chinese.trimmed().isEmpty())
            list.warnings << QCoreApplication::translate("wordpack", "%1:%2: \"%3\" has no Chinese; dictation shows it "
                                                                     "without a meaning and the unit test leaves it out")
                                 .arg(displayName)
                                 .arg(lineNo)
                                 .arg(w.English.trimmed());
        // The program counts a unit's words in 16 bits and refuses a bigger unit.
        if (++unitSizes[{w.Book, w.Unit}] == kMaxUnitWords + 1)
            error(lineNo, QCoreApplication::translate("wordpack", "book %1 unit %2 has more than %3 words; the program cannot show it")
                              .arg(w.Book)
                              .arg(w.Unit)
                              .arg(kMaxUnitWords));
        // The spaces keep the numbers apart: book 1 unit 12 and book 11 unit 2 would otherwise run
        // together. "Apple " in book 1, unit 3, section 2 gives "1 3 2 apple".
        const QString key = QStringLiteral("%1 %2 %3 ").arg(w.Book).arg(w.Unit).arg(w.Section) +
                            w.English.trimmed().toLower();
        // A repeat is only warned about and stays in the list. The map keeps the first line, so a
        // third copy also points to the first.
        if (const auto it = firstLine.constFind(key); it != firstLine.constEnd())
            list.warnings << QCoreApplication::translate("wordpack", "%1:%2: \"%3\" is already in book %4 unit %5 section %6, on line %7")
                                 .arg(displayName)
                                 .arg(lineNo)
                                 .arg(w.English.trimmed())
                                 .arg(w.Book)
                                 .arg(w.Unit)
                                 .arg(w.Section)
                                 .arg(*it);
        else
            firstLine.insert(key, lineNo);
        // Files are named by the English alone, so a second unit or section shares them.
        const QString name = w.English.trimmed().toLower();
        if (const auto it = firstPlace.constFind(name); it == firstPlace.constEnd())
            firstPlace.insert(name, {w.Book, w.Unit, w.Section, lineNo});
        else if (it->book != w.Book || it->unit != w.Unit || it->section != w.Section)
            list.warnings << QCoreApplication::translate("wordpack", "%1:%2: \"%3\" is also in book %4 unit %5 section %6, on line %7; "
                                            "both show one picture and play one sound")
                                 .arg(displayName)
                                 .arg(lineNo)
                                 .arg(w.English.trimmed())
                                 .arg(it->book)
                                 .arg(it->unit)
                                 .arg(it->section)
                                 .arg(it->line);
        // Moved last, because the checks above still read the entry. Words keep the order of their
        // rows.
        list.words.push_back(std::move(w));
    }
    // When every row was rejected, their own errors say why, so this is kept for a header with
    // nothing below it.
    if (list.words.empty() && list.errors.isEmpty())
        error(headerLine, QCoreApplication::translate("wordpack", "the list has no words"));
    return list;
}

ParsedWordList WordListReader::Read(const QString& path) {
    ParsedWordList list;
    if (SpreadsheetConverter::IsSpreadsheet(path)) {
        // The spreadsheet's rows become the lines of its comma-separated text.
        const SpreadsheetConverter::Result csv = SpreadsheetConverter::ToCsv(path);
        if (!csv.error.isEmpty()) {
            list.errors << (csv.aboutTheFile ? QStringLiteral("%1: %2") : QStringLiteral("%1:0: %2")).arg(path, csv.error);
            return list;
        }
        // The format is passed explicitly: by its extension, a spreadsheet's path would be taken
        // for tab-separated text.
        return Parse(csv.text, path, TextTableReader::Format::Csv);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        list.errors << QCoreApplication::translate("wordpack", "%1:0: cannot read the file: %2").arg(path, file.errorString());
        return list;
    }
    return Parse(file.readAll(), path);
}

}  // namespace ws
