// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a computer reaches its class's server: the `[server]` group of server.conf (comments
// with # or ; on their own lines), from the
// user's config folder or, for every user of the computer, the system's. The password is
// never in it: libpq reads it from PGPASSFILE / ~/.pgpass or a service file.

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace ws {

struct ServerConfig {
    QString host;
    int port = 5432;
    QString dbname;
    QString user;
    QString className;
    QString sslmode = QStringLiteral("prefer");
    // Only for --init-server: the teacher's role it makes.
    QString teacherRole = QStringLiteral("wordstudy_teacher");
    // Only for --init-server: `teacher_reads=school` lets the teacher's role read every
    // class of the school; by default it reads its own class.
    bool teacherReadsSchool = false;

    // The first server.conf of $XDG_CONFIG_HOME/wordstudy, then $XDG_CONFIG_DIRS
    // (/etc/xdg) — empty when there is none.
    static QString Locate();
    // Nothing when `path` is empty or missing (the computer is in no class); `*error` is set
    // when the file is there but cannot be used.
    static std::optional<ServerConfig> Load(const QString& path, QString* error);
    static std::optional<ServerConfig> LoadDefault(QString* error) { return Load(Locate(), error); }

    // A QPSQL connection named `name` (not opened), with connect and statement timeouts,
    // TCP keep-alives so a link that silently drops packets ends in seconds, and the
    // program's schema first on the search path. `user` overrides the file's user.
    QSqlDatabase Connection(const QString& name, const QString& userOverride = {},
                            int statementTimeoutMs = 15000) const;
};

}  // namespace ws
