// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers shared by the word-store tests: file bytes, content heads, child processes.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "filebytes.h"

namespace ws::test {

// A file of `size` bytes that starts with the plain head of its kind; the rest is a
// repeatable pattern, so a byte out of place shows.
QByteArray PlainJpeg(int size);
QByteArray PlainWav(int size);
QByteArray PlainJet(int size);
QByteArray Scrambled(QByteArray plain);  // the first 4096 bytes bit-reversed

// Names of the files below `dir`, relative and sorted.
QStringList FilesBelow(const QString& dir);

// Runs `body` in a forked child and returns its exit status (or 128 + signal). The child
// never returns into the test framework.
int RunInChild(const std::function<int()>& body);

// Runs `body` as an ordinary user (nobody) in a child when the tests run as root, so that
// file permissions hold; in the test process itself otherwise. Returns `body`'s result.
int RunUnprivileged(const std::function<int()>& body);

// Makes `dir` and everything below it readable (and the folders searchable) for all.
void OpenForAll(const QString& dir);

}  // namespace ws::test
