// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared pieces of the progress tests: answers to write and a direct look at the file.

#include "progress/answer.h"
#include "progress/progressstore.h"

#include <QString>
#include <QVariant>

namespace ws::test {

Answer MakeAnswer(const QString& english, Outcome outcome, int minute = 0);
// Runs one statement on the file through a connection of its own; the first column of
// the first row.
QVariant QueryFile(const QString& path, const QString& sql);

}  // namespace ws::test
