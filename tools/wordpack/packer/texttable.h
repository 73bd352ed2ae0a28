// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A table saved from a spreadsheet as text: tab-separated (cells a spreadsheet quoted,
// "a<TAB>b" with doubled "" inside, are read as it meant them) or comma-separated (RFC 4180).
// The first line that is not blank names the columns; rows of empty cells are skipped.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace ws {

struct TextTable {
    struct Row {
        int line = 0;  // where the row starts, from 1
        QStringList cells;
    };
    QStringList header;
    int headerLine = 0;  // 0 when the text has no header
    std::vector<Row> rows;
    QStringList errors;  // "file:line: reason"
    QString encoding;    // the encoding the text was read in: "UTF-8", "UTF-16" or "GB18030"
};

class TextTableReader {
public:
    enum class Format { Tsv, Csv };
    // UTF-8 with or without a byte-order mark, or UTF-16 with one. Text with a UTF-8 mark,
    // or in which more than half of the sequences that are not ASCII are valid UTF-8, is
    // UTF-8: each invalid sequence is an error of its line. Other comma-separated text is
    // read as GB18030, as Chinese spreadsheets save it by default; tab-separated text must be
    // Unicode.
    static TextTable Parse(const QByteArray& content, Format format, const QString& displayName);
    // The format a file name's extension gives (".csv": comma-separated, else tab-separated).
    static Format FormatOf(const QString& path);
    // A file that cannot be read is an error of line 0.
    static TextTable Read(const QString& path);
};

}  // namespace ws
