// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The class server's tables, in their own schema `wordstudy`, made and upgraded by the
// program: a one-row `schema_version`, each step in one transaction under an advisory lock,
// so computers starting at once upgrade once and the others find it done.

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace ws {

class ServerSchema {
public:
    static constexpr int kVersion = 2;

    // The version on the server: 0 when the tables are not there, nothing when it cannot
    // be read (no connection, no right).
    static std::optional<int> Version(QSqlDatabase& db, QString* error);
    // Upgrades to kVersion. Needs an owner's rights; a role without them gets the
    // administrator's step named in `*error`.
    static bool Migrate(QSqlDatabase& db, QString* error);
    // Ready for this release: current, upgrading when behind. A newer server is refused.
    static bool Ready(QSqlDatabase& db, QString* error);
};

}  // namespace ws
