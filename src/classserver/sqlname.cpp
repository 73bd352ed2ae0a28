// SPDX-License-Identifier: GPL-3.0-or-later
#include "classserver/sqlname.h"

namespace ws {

// Checks and quotes names for SQL; the limit counts UTF-8 bytes, so 21 Chinese characters of 3
// bytes pass and 22 do not.
bool UsableRoleName(const QString& name) {
    const QByteArray bytes = name.toUtf8();
    return !bytes.isEmpty() && bytes.size() <= 63 && !bytes.contains('\0') &&
           !name.startsWith(QLatin1String("pg_"), Qt::CaseInsensitive);
}

QString QuotedIdentifier(const QString& name) {
    QString quoted = name;
    quoted.remove(QChar(0));
    // For example, a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace ws
