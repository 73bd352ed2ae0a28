// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CSV files a parent or a teacher opens in a spreadsheet: every field quoted, and a field
// that would start a formula made plain text; written whole with a byte-order mark so the
// spreadsheet reads UTF-8.

#include <QString>

namespace ws::files {

// RFC 4180: quoted (its quotes doubled) where a comma, a quote or a line break needs it, or
// always with `Quote::Always`.
enum class Quote { WhereNeeded, Always };
QString CsvField(const QString& text, Quote quote = Quote::WhereNeeded);

// Quoted; a leading = + - @ (or a tab or return, which a spreadsheet skips before one)
// gets a ' in front, so the cell is never run.
QString SpreadsheetField(const QString& text);

// `text` (lines ending in CR LF) after a UTF-8 byte-order mark, through WriteReplace; false
// when it cannot be written, with the old file as it was.
bool WriteCsvFile(const QString& path, const QString& text);

}  // namespace ws::files
