// SPDX-License-Identifier: GPL-3.0-or-later
#include "classserver/serverconfig.h"

#include "classserver/servertexts.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace ws {

namespace {

// libpq's own values; anything else would be pasted into the connection string.
bool KnownSslMode(const QString& mode) {
    // The match is exact and case-sensitive: "require" passes, "Require" does not.
    static const QStringList modes = {
        QStringLiteral("disable"),     QStringLiteral("allow"),     QStringLiteral("prefer"),
        QStringLiteral("require"),     QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    return modes.contains(mode);
}

}  // namespace

QString ServerConfig::Locate() {
    return QStandardPaths::locate(QStandardPaths::GenericConfigLocation,
                                  QStringLiteral("wordstudy/server.conf"));
}

std::optional<ServerConfig> ServerConfig::Load(const QString& path, QString* error) {
    // Cleared first, because callers tell "no file" from "file cannot be used" by whether this
    // text is empty.
    error->clear();
    if (path.isEmpty() || !QFileInfo::exists(path)) return std::nullopt;
    QSettings ini(path, QSettings::IniFormat);
    // Readability is asked as well, so that a file without read permission is reported as
    // unreadable and not as one with missing keys.
    if (ini.status() != QSettings::NoError || !QFileInfo(path).isReadable()) {
        *error = ServerTexts::ConfigUnreadable(path);
        return std::nullopt;
    }
    ini.beginGroup(QStringLiteral("server"));
    // A password here would lie in the clear for anyone who can read the file.
    if (ini.contains(QStringLiteral("password"))) {
        *error = ServerTexts::PasswordInConfig(path);
        return std::nullopt;
    }
    // Starts with the struct's defaults. sslmode and teacher fall back to them only when the key
    // is absent; a key with an empty value stays empty and is refused later, sslmode below and the
    // teacher's role by InitServer.
    ServerConfig c;
    c.host = ini.value(QStringLiteral("host")).toString().trimmed();
    c.dbname = ini.value(QStringLiteral("dbname")).toString().trimmed();
    c.user = ini.value(QStringLiteral("user")).toString().trimmed();
    c.className = ini.value(QStringLiteral("class")).toString().trimmed();
    c.sslmode = ini.value(QStringLiteral("sslmode"), c.sslmode).toString().trimmed();
    c.teacherRole = ini.value(QStringLiteral("teacher"), c.teacherRole).toString().trimmed();
    // Stays true when there is no port key, which leaves 5432 in place. A value such as "54x2"
    // makes toInt clear it.
    bool portOk = true;
    if (ini.contains(QStringLiteral("port")))
        c.port = ini.value(QStringLiteral("port")).toString().toInt(&portOk);
    if (c.host.isEmpty() || c.dbname.isEmpty() || c.user.isEmpty() || c.className.isEmpty()) {
        *error = ServerTexts::ConfigIncomplete(path);
        return std::nullopt;
    }
    // A number can parse and still be no port: 70000 gets past toInt and is stopped here.
    if (!portOk || c.port <= 0 || c.port > 65535) {
        *error = ServerTexts::ConfigBadValue(path, QStringLiteral("port"));
        return std::nullopt;
    }
    if (!KnownSslMode(c.sslmode)) {
        *error = ServerTexts::ConfigBadValue(path, QStringLiteral("sslmode"));
        return std::nullopt;
    }
    return c;
}

QSqlDatabase ServerConfig::Connection(const QString& name, const QString& userOverride,
                                      int statementTimeoutMs) const {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    // Host, database and user go through the driver's own quoting; only our fixed values
    // and the checked sslmode are written into the options.
    d.setHostName(host);
    d.setPort(port);
    d.setDatabaseName(dbname);
    d.setUserName(userOverride.isEmpty() ? user : userOverride);
    // An idle link is probed after 5 s, then given up after 3 probes 2 s apart, about 11 s in all;
    // sent data may stay unacknowledged for 10000 ms. The options are separated by semicolons, so
    // a value pasted in here must not contain one. The server itself enforces statement_timeout,
    // in milliseconds.
    d.setConnectOptions(
        QStringLiteral("connect_timeout=5;sslmode=%1;application_name=wordstudy;keepalives=1;"
                       "keepalives_idle=5;keepalives_interval=2;keepalives_count=3;"
                       "tcp_user_timeout=10000;options='-c statement_timeout=%2 -c client_min_messages=warning'")
            .arg(sslmode)
            .arg(statementTimeoutMs));
    return d;
}

}  // namespace ws
