// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress store's schema in SQLite's words: which tables each version has, and one
// upgrade step per version. Each step runs inside the caller's transaction.

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

namespace ws {

namespace sqliteschema {

// The database a step changes and, once one fails, what failed and the driver's words (no
// error of its own when the step itself refused).
struct Step {
    QSqlDatabase db;
    QString failed;
    QSqlError error;
    bool Fail(const QString& what, const QSqlError& error);
};

// The tables a progress store of `version` holds, sorted; a file at version 0 is either new
// (no table) or the answers log of the builds before the schema had a version.
QStringList TablesOf(int version);
QStringList OldLogTables();
// True when the tables of `db` are those of `version`, each with every column the version
// gives it: SQLite's own tables and, from version 1, the class sync queue's (`sync_…`) aside.
bool TablesMatch(const QSqlDatabase& db, int version);

// From `version` to the next. `pack`: where the answers of a version-1 file were given.
bool Upgrade(Step& step, int version, const QString& pack);
// What joins a file of the current version without a new one (an index, a new activity
// code); run at every open, after the upgrade.
bool AddWithinVersion(Step& step);

}  // namespace sqliteschema
}  // namespace ws
