// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/csvfile.h"

#include "files/durablewrite.h"
#include "files/fileerror.h"

#include <QByteArray>

namespace ws::files {

// Builds CSV fields and writes the finished text to disk; SpreadsheetField passes its result
// through CsvField, so quotes are doubled in one place.
QString CsvField(const QString& text, Quote quote) {
    if (quote == Quote::WhereNeeded && !text.contains(QLatin1Char(',')) &&
        !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString s = text;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString SpreadsheetField(const QString& text) {
    QString s = text;
    // Done before quoting, while the first character is still the text's own: -5 becomes '-5, then
    // "'-5".
    if (!s.isEmpty() && QStringLiteral("=+-@\t\r").contains(s.front())) s.prepend(QLatin1Char('\''));
    return CsvField(s, Quote::Always);
}

bool WriteCsvFile(const QString& path, const QString& text) {
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += text.toUtf8();
    try {
        WriteReplace(path, bytes);
    } catch (const StoreError&) {
        return false;
    }
    return true;
}

}  // namespace ws::files
