#pragma once
// A file's bytes, read or written whole; either throws std::runtime_error when it cannot.

#include <QByteArray>
#include <QString>

namespace ws::test {

QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);

}  // namespace ws::test
