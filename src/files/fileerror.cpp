// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/fileerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstring>

namespace ws::files {

// Turns an errno value and a path into the message of a StoreError.
QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
QString Native(const QString& path) { return QDir::toNativeSeparators(path); }
QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }

void Fail(const char* what, const QString& path, int error) {
    // The system's reason stays as the system says it, after the translated sentence.
    throw StoreError(QCoreApplication::translate("files", "%1 \"%2\": %3")
                         .arg(QCoreApplication::translate("files", what), Native(path), Reason(error)));
}

}  // namespace ws::files
