// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output of a poppler tool (pdftotext, pdfinfo) run on a printed report.
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace ws {

inline QString Tool(const QString& name, const QStringList& args) {
    QProcess p;
    p.start(QStandardPaths::findExecutable(name), args);
    if (!p.waitForFinished()) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace ws
