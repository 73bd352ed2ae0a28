// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/storesql.h"

#include <QSqlError>

namespace ws {

// Runs the store's SQL on its one connection, binding values in the order given. Reads hand back
// the executed query, whatever came of it; writes return false and leave the statement and its
// error on the connection.
QSqlQuery StoreSql::Select(const QString& sql, const QVariantList& values) const {
    QSqlQuery q(connection_.db());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    q.exec();
    return q;
}

bool StoreSql::Run(const QString& sql, const QVariantList& values) {
    QSqlQuery q(connection_.db());
    if (!q.prepare(sql)) return Fail(sql, &q);
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) return Fail(sql, &q);
    return true;
}

bool StoreSql::Fail(const QString& what, const QSqlQuery* query) {
    if (!query) return connection_.Fail(what);
    const QSqlError e = query->lastError();
    return connection_.Fail(what, &e);
}

bool StoreSql::Begin() { return connection_.db().transaction(); }

// A failed commit is rolled back, so the transaction isn't left open for the next Begin().
bool StoreSql::Commit() {
    QSqlDatabase d = connection_.db();
    if (d.commit()) return true;
    d.rollback();
    return false;
}

}  // namespace ws
