// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names that come from outside (classes, roles) and must stand in SQL as identifiers, where
// no value can be bound.

#include <QString>

namespace ws {

// A role name PostgreSQL accepts and does not reserve: 1–63 bytes of UTF-8, no NUL, not
// beginning with pg_.
bool UsableRoleName(const QString& name);

// `name` as a quoted identifier: in double quotes, each double quote doubled. Unlike the
// driver's escapeIdentifier(), a name that already starts and ends with a quote is quoted
// again, so it can never close the identifier early.
QString QuotedIdentifier(const QString& name);

}  // namespace ws
