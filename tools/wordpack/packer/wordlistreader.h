// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a word list: a table (see texttable.h) whose header names the columns Book, Unit,
// Section, Composition, English and Chinese (any order, other columns ignored), one word a
// row. "words.tsv" is tab-separated, "words.csv" comma-separated; the same columns and the
// same errors for both; a spreadsheet file is read as the comma-separated text it saves.

#include "packer/texttable.h"
#include "packer/worddatabases.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace ws {

struct ParsedWordList {
    std::vector<WordEntry> words;
    QStringList errors;    // "file:line: reason", in line order; empty when the list is good
    QStringList warnings;  // "file:line: reason": packed anyway
    QString encoding;      // what the text was read as
};

class WordListReader {
public:
    // The most words one unit may hold: the program counts them in a 16-bit number.
    static constexpr int kMaxUnitWords = 32767;

    // `displayName` is how errors name the file; its extension gives the format.
    static ParsedWordList Parse(const QByteArray& content, const QString& displayName);
    static ParsedWordList Parse(const QByteArray& content, const QString& displayName, TextTableReader::Format format);
    // "words.xlsx" and "words.ods" are read through their converters (spreadsheetconverter.h).
    // A file that cannot be read is reported as an error of line 0.
    static ParsedWordList Read(const QString& path);
};

}  // namespace ws
