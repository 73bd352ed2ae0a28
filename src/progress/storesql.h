// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the store's parts speak to their one connection: read-only queries and statements in
// standard SQL with bound values, and a failure recorded on the connection.

#include "progress/progressconnection.h"

#include <QSqlQuery>
#include <QVariant>

namespace ws {

class StoreSql {
public:
    explicit StoreSql(ProgressConnection& connection) : connection_(connection) {}

    bool IsOpen() const { return connection_.IsOpen(); }
    QSqlDatabase db() const { return connection_.db(); }
    // A read-only query run with `values` bound in order; a failure reads as no rows.
    QSqlQuery Select(const QString& sql, const QVariantList& values = {}) const;
    bool Run(const QString& sql, const QVariantList& values);
    // False, with the cause kept on the connection (problem(), LastError()).
    bool Fail(const QString& what, const QSqlQuery* query = nullptr);
    bool Fail(const QString& what, const QSqlError& error) { return connection_.Fail(what, &error); }
    // Inside a transaction of the caller's, or in one of its own.
    bool Begin();
    bool Commit();

private:
    ProgressConnection& connection_;
};

// A null QString binds as NULL, which the text columns refuse (a word of a teacher's pack
// may have no Chinese meaning) and no pack matches.
inline QString TextValue(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

}  // namespace ws
