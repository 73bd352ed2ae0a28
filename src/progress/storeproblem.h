// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why the progress store could not be used, as the child's parent is told. Busy is the one
// cause that clears by itself: the answers wait in memory until the store is free.

#include <QString>

class QSqlError;

namespace ws {

enum class StoreProblem { None, Busy, DiskFull, ReadOnly, Damaged, Foreign, Newer, Other };

// The cause in the words of the message: "被另一个程序占用", "磁盘已满", "只读", "文件已损坏", …
QString ProblemText(StoreProblem problem);
// What an SQLite error code says; `folder`: where the store lives, to tell a full disk from
// another input/output error.
StoreProblem ProblemOf(const QSqlError& error, const QString& folder);

}  // namespace ws
