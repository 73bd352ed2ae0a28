// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the packer's tests: running the outside readers (mdbtools' tools, node with
// mdb-reader) on a packed file, and making small source folders for `wordpack build`.

#include "packer/worddatabases.h"
#include "references.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <ostream>
#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << "[" << l.join(QStringLiteral(" | ")).toStdString() << "]"; }

namespace ws::test {

struct ToolRun {
    int exitCode = -1;
    QByteArray out, err;
};

// Runs `program` with `args`; exit code -1 when it could not start or ran over 60 s.
ToolRun RunTool(const QString& program, const QStringList& args, const QByteArray& input = {});
bool HaveTool(const QString& program);

// mdb-reader's view of a plain .mdb (tests/js/readmdb.mjs). Empty when node or the
// package is missing (`why` then says which) or when it failed (a test failure recorded).
QJsonObject ReadWithMdbReader(const QString& path, QString* why);

// The text of mdb-export on a table, as CSV with a header line.
QString ExportTable(const QString& path, const QString& table);

// A words.tsv body: the header line and one tab-separated line per word.
QByteArray WordsTsv(const std::vector<WordEntry>& words, const char* lineEnd = "\n");

// `count` words spread over books 0..6, units 1..30 and the three sections, each with a
// distinct English and a Chinese meaning.
std::vector<WordEntry> ManyWords(int count);

}  // namespace ws::test
