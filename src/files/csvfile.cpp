// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/csvfile.h"

#include "files/durablewrite.h"
#include "files/fileerror.h"

#include <QByteArray>

namespace ws::files {

// Builds quoted CSV fields and writes finished CSV text to a file. The apostrophe goes in before
// inner quotes are doubled and the outer pair is added, so =A1 becomes "'=A1".
QString SpreadsheetField(const QString& text) {
    QString s = text;
    if (!s.isEmpty() && QStringLiteral("=+-@\t\r").contains(s.front())) s.prepend(QLatin1Char('\''));
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

bool WriteCsvFile(const QString& path, const QString& text) {
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += text.toUtf8();
    try {
        WriteReplace(path, bytes);
    } catch (const StoreError&) {
        // The reason in the StoreError is dropped; callers learn only that writing failed.
        return false;
    }
    return true;
}

}  // namespace ws::files
