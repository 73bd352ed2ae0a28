// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/fileerror.h"

#include <QDir>
#include <QFile>

#include <cstring>

namespace ws::files {

// Turns an errno value and a path into the message of a StoreError.
QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
QString Native(const QString& path) { return QDir::toNativeSeparators(path); }
QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }

void Fail(const char* what, const QString& path, int error) {
    // The three-argument arg() fills all places in one pass, so a "%3" inside a path stays as it
    // is.
    throw StoreError(
        QStringLiteral("%1 \"%2\": %3").arg(QLatin1String(what), Native(path), Reason(error)));
}

}  // namespace ws::files
