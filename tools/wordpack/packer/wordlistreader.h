#pragma once
// Reads a word list "words.tsv": a header line naming the columns Book, Unit, Section,
// Composition, English and Chinese (any order, other columns ignored), then one word a line,
// fields separated by tabs, no quoting. UTF-8 with or without a byte-order mark, or UTF-16
// with one (what a spreadsheet saves as "Unicode text"); LF or CRLF line ends. Blank lines
// are skipped.

#include "packer/worddatabases.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace ws {

struct ParsedWordList {
    std::vector<WordEntry> words;
    QStringList errors;  // "file:line: reason", in line order; empty when the list is good
};

class WordListReader {
public:
    // `displayName` is how errors name the file.
    static ParsedWordList Parse(const QByteArray& content, const QString& displayName);
    // A file that cannot be read is reported as an error of line 0.
    static ParsedWordList Read(const QString& path);
};

}  // namespace ws
