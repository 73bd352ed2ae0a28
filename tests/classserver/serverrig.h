// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A database of its own on the shared test server, set up as `--init-server` sets up a
// school: classes "三年二班" (role ws_c2) and "三年三班" (role ws_c3), the teacher ws_t,
// every role with the password in a private password file.

#include "classserver/serverconfig.h"
#include "pgserver.h"

#include <QSqlDatabase>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace ws::test {

class ServerRig {
public:
    // `name` makes the database name (a test's own).
    ServerRig(PgServer& server, const QString& name);
    ~ServerRig();

    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    PgServer& server() { return server_; }
    const QString& database() const { return database_; }

    // The config of a computer in class "三年二班" (or of `user`, `className`).
    ServerConfig Config(const QString& user = QStringLiteral("ws_c2"),
                        const QString& className = QStringLiteral("三年二班")) const;
    // An open connection as `user`; closed with the rig.
    QSqlDatabase Connect(const QString& user);
    // One value through psql as the owner.
    QString Scalar(const QString& sql) const;

private:
    PgServer& server_;
    QString database_;
    QString error_;
    QStringList connections_;
};

// "Suite.Test" of the test running: each test's own database.
QString CurrentTestName();

// A test with a rig of its own on the shared server; skipped where there is no server.
// A derived SetUp calls this one first and returns when IsSkipped() or HasFatalFailure().
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    QString why_;
    PgServer* server_ = nullptr;
    std::unique_ptr<ServerRig> rig_;
};

}  // namespace ws::test
