// SPDX-License-Identifier: GPL-3.0-or-later
#include "filebytes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace ws::test {

// Reads and writes whole files through a QFile that lives for one call, so its destructor closes
// the file even when an exception leaves the function. PutFile ends in WriteBytes, and FileTree
// reads through ReadBytesOrEmpty, so an unreadable file becomes an empty entry instead of ending
// the walk.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

QByteArray ReadBytesOrEmpty(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A short write counts as a failure too: write returns the number of bytes taken, or -1.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

void PutFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    WriteBytes(path, bytes);
}

QMap<QString, QByteArray> FileTree(const QString& dir) {
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        files.insert(QDir(dir).relativeFilePath(f), ReadBytesOrEmpty(f));
    }
    return files;
}

}  // namespace ws::test
