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

// `args`: the options after --init-server: `--owner ROLE` (the role to connect as; libpq's
// default user when absent), `--teacher ROLE` (default wordstudy_teacher). The class and
// its computers' role are the server.conf's `class` and `user`.
int InitServerCommand(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace ws
