// SPDX-License-Identifier: GPL-3.0-or-later
#include "classserver/serverconfig.h"

#include "classserver/servertexts.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <map>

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
    error->clear();
    if (path.isEmpty() || !QFileInfo::exists(path)) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = ServerTexts::ConfigUnreadable(path);
        return std::nullopt;
    }
    // Read by hand rather than as QSettings' INI: a comma must not split a value into a
    // list, and a comment after a value must be said, not taken as part of the value.
    // Keys in any letter case, so "Password=" is refused as "password=" is.
    std::map<QString, QString> values;
    bool inServer = false;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inServer = line.mid(1, line.size() - 2).trimmed().compare(QLatin1String("server"),
                                                                       Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = (eq < 0 ? line : line.left(eq)).trimmed().toLower();
        // A password here would lie in the clear for anyone who can read the file.
        if (key == QLatin1String("password")) {
            *error = ServerTexts::PasswordInConfig(path);
            return std::nullopt;
        }
        if (!inServer || eq < 0) continue;
        QString value = line.mid(eq + 1).trimmed();
        static const QRegularExpression comment(QStringLiteral("\\s[#;]"));
        if (value.contains(comment)) {
            *error = ServerTexts::ConfigInlineComment(path, key);
            return std::nullopt;
        }
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        values[key] = value;
    }
    const auto get = [&](const char* key, const QString& fallback = {}) {
        const auto it = values.find(QString::fromLatin1(key));
        return it == values.end() ? fallback : it->second.trimmed();
    };
    ServerConfig c;
    c.host = get("host");
    c.dbname = get("dbname");
    c.user = get("user");
    c.className = get("class");
    c.sslmode = get("sslmode", c.sslmode);
    c.teacherRole = get("teacher", c.teacherRole);
    const QString teacherReads = get("teacher_reads", QStringLiteral("class"));
    c.teacherReadsSchool = teacherReads == QLatin1String("school");
    bool portOk = true;
    if (values.count(QStringLiteral("port"))) c.port = get("port").toInt(&portOk);
    if (c.host.isEmpty() || c.dbname.isEmpty() || c.user.isEmpty() || c.className.isEmpty()) {
        *error = ServerTexts::ConfigIncomplete(path);
        return std::nullopt;
    }
    if (!portOk || c.port <= 0 || c.port > 65535) {
        *error = ServerTexts::ConfigBadValue(path, QStringLiteral("port"));
        return std::nullopt;
    }
    if (!KnownSslMode(c.sslmode)) {
        *error = ServerTexts::ConfigBadValue(path, QStringLiteral("sslmode"));
        return std::nullopt;
    }
    if (!c.teacherReadsSchool && teacherReads != QLatin1String("class")) {
        *error = ServerTexts::ConfigBadValue(path, QStringLiteral("teacher_reads"));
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
