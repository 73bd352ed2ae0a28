// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private PostgreSQL server for tests: initdb in a temporary folder, listening on a free
// port of 127.0.0.1 and a socket in that folder only, stopped when the object goes. The
// server refuses to run as root, so under root it runs as the `postgres` user (or `nobody`).
// Local socket connections are trusted (the harness's own administration); TCP connections
// need a password, so tests reach it the way a school's computer does, through a password
// file.

#include "references.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace ws::test {

class PgServer {
public:
    static constexpr const char* kOwner = "wsowner";
    static constexpr const char* kOwnerPassword = "owner-pw";

    PgServer();
    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    // Empty when running; otherwise why not, naming the Debian package to install.
    const QString& unavailable() const { return unavailable_; }

    bool Start();
    bool Stop(bool immediate = false);
    bool running() const { return running_; }

    int port() const { return port_; }
    QString socketFolder() const { return dir_.path(); }
    QString folder() const { return dir_.path(); }

    // Runs SQL through psql on the socket as the owner, in `database`; false on any error
    // (`output` has psql's words).
    bool Psql(const QString& sql, const QString& database = QStringLiteral("postgres"),
              QString* output = nullptr) const;
    // A fresh, empty database.
    bool CreateDatabase(const QString& name) const;
    // Sets `role`'s password (the role is made with LOGIN when missing).
    bool SetPassword(const QString& role, const QString& password) const;
    // Writes a libpq password file with one line per role (all with `password`) and points
    // PGPASSFILE at it.
    QString WritePassFile(const QStringList& roles, const QString& password) const;
    // Ends every backend of `database` but the caller's: a server-side kill mid-batch.
    int TerminateBackends(const QString& database) const;

    // One server per test binary, started on first use; null with `*why` set when it cannot
    // start.
    static PgServer* Shared(QString* why);

private:
    bool Run(const QString& program, const QStringList& args, QString* output = nullptr,
             int timeoutMs = 60000) const;
    QString Bin(const QString& tool) const;

    QTemporaryDir dir_;
    QString bin_;
    QString runAs_;
    int port_ = 0;
    bool running_ = false;
    QString unavailable_;
};

// For GTest: `PG_SERVER_OR_FAIL(server)` declares `server`, or ends the test failed (skipped
// where the run allows missing references).
#define PG_SERVER_OR_FAIL(name)                                     \
    QString name##_why;                                             \
    ::ws::test::PgServer* name = ::ws::test::PgServer::Shared(&name##_why); \
    if (!name) return ::ws::test::MissingReference(name##_why.toStdString())

}  // namespace ws::test
