// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress store's connection: opens the database through Qt SQL, checks that it is a
// progress store this release may change, and brings its schema to the current version.
// The only code that speaks a driver's own dialect, one branch per driver: SQLite (a file
// per computer user) today; PostgreSQL (a school's server) is the next branch.

#include "progress/storeproblem.h"

#include <QSqlDatabase>
#include <QString>

namespace ws {

namespace sqliteschema {
struct Step;
}

enum class StoreDriver { SQLite, PostgreSQL };

struct StoreTarget {
    StoreDriver driver = StoreDriver::SQLite;
    QString path;  // SQLite: the file
    // PostgreSQL: a libpq service name (host, database and user in the service file, the
    // password in ~/.pgpass), so no password sits in the program's settings.
    QString service;
    // How long a statement waits for a lock another connection holds. The window's store
    // waits no longer than a frame (its recorder keeps what met a busy store and retries);
    // a command or a test may wait longer.
    int busyTimeoutMs = 2000;
    static constexpr int kWindowBusyTimeoutMs = 15;
};

class ProgressConnection {
public:
    static constexpr int kSchemaVersion = 3;

    explicit ProgressConnection(StoreTarget target);
    ~ProgressConnection();
    ProgressConnection(const ProgressConnection&) = delete;
    ProgressConnection& operator=(const ProgressConnection&) = delete;

    // Opens and, where needed, upgrades the store; the answers of an upgraded version-1
    // file are given to `packAtUpgrade`. False when it cannot be used: a file is then left
    // byte for byte as it was. A busy store (problem() Busy) may be opened again later.
    bool Open(const QString& packAtUpgrade);
    // For reading only: changes nothing, not even an older version's file, which it refuses
    // (the program's next start upgrades it).
    bool OpenReadOnly();
    void Close();
    bool IsOpen() const { return open_; }
    QSqlDatabase db() const;

    const StoreTarget& target() const { return target_; }
    // Where the store is, for a person to look: the file, or the server's service name.
    QString Where() const;
    StoreProblem problem() const { return problem_; }
    const QString& LastError() const { return error_; }
    // Records a failure of a later statement: its cause, and its text for the log.
    bool Fail(const QString& what, const QSqlError* error = nullptr);

private:
    bool OpenSqlite(const QString& packAtUpgrade);
    bool CheckSqlite(int version, bool fresh);
    bool OpenPostgres();
    bool FailStep(const sqliteschema::Step& step);

    StoreTarget target_;
    QString connection_;
    bool open_ = false;
    StoreProblem problem_ = StoreProblem::None;
    QString error_;
};

}  // namespace ws
