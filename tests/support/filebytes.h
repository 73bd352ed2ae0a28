// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files of a test folder read and written whole. ReadBytes and WriteBytes throw
// std::runtime_error when they cannot.

#include <QByteArray>
#include <QMap>
#include <QString>

namespace ws::test {

QByteArray ReadBytes(const QString& path);
// For a file that may rightly be missing: its bytes, or nothing.
QByteArray ReadBytesOrEmpty(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);
// WriteBytes after making the folders on the way.
void PutFile(const QString& path, const QByteArray& bytes);

// Every file below `dir` (hidden ones too) by its relative path, with its bytes (none for
// a file that cannot be read), to compare a folder before and after.
QMap<QString, QByteArray> FileTree(const QString& dir);

}  // namespace ws::test
