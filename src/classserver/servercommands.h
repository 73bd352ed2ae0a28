// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command-line runs without a window: `--sync` and `--init-server`. Each returns the
// exit status and writes what it did to `out`, why not to `err`.

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace ws {

// Sends every queued answer of the progress store at `storePath` (refused ones once more).
// 0 when the queue is empty afterwards.
int SyncCommand(const QString& storePath, QTextStream& out, QTextStream& err);

// Connects as libpq's default user (PGUSER, else the login name), who must own the
// database; the class and its computers' role are the server.conf's `class` and `user`, the
// teacher's role its `teacher` (wordstudy_teacher when absent).
int InitServerCommand(QTextStream& out, QTextStream& err);

// Writes the class report of server.conf's class to `csvPath`, read with server.conf's user
// (the teacher's role).
int ClassReportCommand(const QString& csvPath, QTextStream& out, QTextStream& err);

}  // namespace ws
