// SPDX-License-Identifier: GPL-3.0-or-later
#include "progresstest.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace ws::test {

// Builds answers with predictable fields and runs single SQL statements on a database file through
// short-lived connections of their own. Reading gives the first value, or an invalid QVariant when
// opening, running or finding a row fails; writing gives only success or failure.
Answer MakeAnswer(const QString& english, Outcome outcome, int minute) {
    Answer a;
    a.time = QDateTime(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC).addSecs(60 * minute);
    a.section = 1;
    a.english = english;
    a.chinese = QStringLiteral("中文") + english;
    a.outcome = outcome;
    return a;
}

QVariant QueryFile(const QString& path, const QString& sql) {
    QVariant result;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "probe");
        d.setDatabaseName(path);
        d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (d.open()) {
            QSqlQuery q(d);
            if (q.exec(sql) && q.next()) result = q.value(0);
        }
        d.close();
    }
    // The inner block has already destroyed the query and the database handle; removeDatabase()
    // warns about a connection that is still in use.
    QSqlDatabase::removeDatabase("probe");
    return result;
}

bool ExecFile(const QString& path, const QString& sql) {
    bool ok = false;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "writer");
        d.setDatabaseName(path);
        ok = d.open() && QSqlQuery(d).exec(sql);
        d.close();
    }
    QSqlDatabase::removeDatabase("writer");
    return ok;
}

}  // namespace ws::test
