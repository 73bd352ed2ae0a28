// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/progressconnection.h"

#include "progress/sqliteschema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace ws {

ProgressConnection::ProgressConnection(StoreTarget target) : target_(std::move(target)) {
    static std::atomic<int> serial{0};
    connection_ = QStringLiteral("ws_progress_%1").arg(serial++);
}

ProgressConnection::~ProgressConnection() { Close(); }

QSqlDatabase ProgressConnection::db() const { return QSqlDatabase::database(connection_, false); }

QString ProgressConnection::Where() const {
    return target_.driver == StoreDriver::SQLite ? QDir::toNativeSeparators(target_.path)
                                                 : target_.service;
}

void ProgressConnection::Close() {
    open_ = false;
    if (!QSqlDatabase::contains(connection_)) return;
    {
        QSqlDatabase d = db();
        d.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

bool ProgressConnection::Fail(const QString& what, const QSqlError* error) {
    error_ = what;
    problem_ = StoreProblem::Other;
    if (error) {
        // The database's own words after the translated sentence.
        error_ = QCoreApplication::translate("progress", "%1: %2").arg(what, error->text());
        problem_ = ProblemOf(*error, QFileInfo(target_.path).absolutePath());
    }
    return false;
}

bool ProgressConnection::FailStep(const sqliteschema::Step& step) {
    return Fail(step.failed, step.error.isValid() ? &step.error : nullptr);
}

bool ProgressConnection::Open(const QString& packAtUpgrade) {
    if (open_) return true;
    problem_ = StoreProblem::None;
    error_.clear();
    bool ok = false;
    switch (target_.driver) {
    case StoreDriver::SQLite:
        ok = OpenSqlite(packAtUpgrade);
        break;
    case StoreDriver::PostgreSQL:
        ok = OpenPostgres();
        break;
    }
    if (!ok) Close();
    open_ = ok;
    return ok;
}

bool ProgressConnection::OpenReadOnly() {
    if (open_) return true;
    problem_ = StoreProblem::None;
    error_.clear();
    const QString& path = target_.path;
    if (target_.driver != StoreDriver::SQLite) return OpenPostgres();
    const QFileInfo info(path);
    if (!info.exists()) return Fail(QCoreApplication::translate("progress", "there is no progress store at %1").arg(path));
    if (!info.isFile() || !info.isReadable())
        return Fail(QCoreApplication::translate("progress", "cannot read %1").arg(path));
    bool ok = false;
    int version = -1;
    {
        // Let go before a refusal closes the connection, which warns while a handle is held.
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        d.setDatabaseName(path);
        d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        ok = d.open();
        if (ok) {
            QSqlQuery q(d);
            ok = q.exec(QStringLiteral("PRAGMA user_version")) && q.next();
            if (ok) version = q.value(0).toInt();
        }
    }
    if (!ok) {
        Fail(QCoreApplication::translate("progress", "%1 is not a progress database").arg(path));
        problem_ = StoreProblem::Damaged;
    } else if (version != kSchemaVersion) {
        ok = false;
        Fail(version > kSchemaVersion
                 ? QCoreApplication::translate("progress", "%1 was made by a newer release (version %2)").arg(path).arg(version)
                 : QCoreApplication::translate("progress", "%1 is of an older version (%2); starting wordstudy once upgrades it")
                       .arg(path)
                       .arg(version));
        problem_ = version > kSchemaVersion ? StoreProblem::Newer : StoreProblem::Other;
    } else if (!CheckSqlite(version, false)) {
        ok = false;
        error_ = QStringLiteral("%1: %2").arg(path, error_);
    }
    if (!ok) Close();
    open_ = ok;
    return ok;
}

// The server's branch: QPSQL, the schema version in a one-row table raised in the same
// transaction as each step, identity columns and TIMESTAMPTZ in its own schema steps.
bool ProgressConnection::OpenPostgres() {
    Fail(QCoreApplication::translate("progress", "no PostgreSQL store in this build"));
    problem_ = StoreProblem::Other;
    return false;
}

bool ProgressConnection::OpenSqlite(const QString& packAtUpgrade) {
    const QFileInfo info(target_.path);
    const bool fresh = !info.exists();
    if (fresh) {
        // A new store: its folder must be there (and writable) before SQLite creates it.
        if (!QDir().mkpath(info.absolutePath())) {
            Fail(QCoreApplication::translate("progress", "cannot make %1").arg(info.absolutePath()));
            problem_ = StoreProblem::ReadOnly;
            return false;
        }
    } else if (!info.isFile() || !info.isReadable()) {
        return Fail(QCoreApplication::translate("progress", "cannot read %1").arg(target_.path));
    }
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    d.setDatabaseName(target_.path);
    d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(target_.busyTimeoutMs));
    if (!d.open()) {
        const QSqlError e = d.lastError();
        return Fail(QCoreApplication::translate("progress", "cannot open"), &e);
    }
    // Reading the version comes first: on a file that is not a database it fails before
    // anything could be written.
    QSqlQuery q(d);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
        const QSqlError e = q.lastError();
        Fail(QCoreApplication::translate("progress", "not a progress database"), &e);
        if (problem_ == StoreProblem::Other) problem_ = StoreProblem::Damaged;
        return false;
    }
    const int version = q.value(0).toInt();
    q.finish();
    if (version > kSchemaVersion) {
        Fail(QCoreApplication::translate("progress", "made by a newer release (version %1)").arg(version));
        problem_ = StoreProblem::Newer;
        return false;
    }
    if (!CheckSqlite(version, fresh)) return false;
    // The store must be writable: the first answer is no time to find out.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        const QSqlError e = q.lastError();
        return Fail(QCoreApplication::translate("progress", "cannot write"), &e);
    }
    q.exec(QStringLiteral("ROLLBACK"));
    if (!q.exec(QStringLiteral("PRAGMA foreign_keys = ON")) ||
        !q.exec(QStringLiteral("PRAGMA foreign_keys")) || !q.next() || q.value(0).toInt() != 1) {
        const QSqlError e = q.lastError();
        return Fail(QCoreApplication::translate("progress", "no foreign keys"), &e);
    }
    q.finish();
    // One step per version, each in its own transaction with the version it reaches, so an
    // interrupted upgrade leaves the file at the version it had. The upgrade runs before
    // the switch to WAL, which rewrites the header: a failed one leaves the file byte for
    // byte as it was.
    for (int v = version; v < kSchemaVersion; ++v) {
        if (!d.transaction()) {
            const QSqlError e = d.lastError();
            return Fail(QCoreApplication::translate("progress", "cannot begin the upgrade"), &e);
        }
        QSqlQuery step(d);
        sqliteschema::Step upgrade{d, {}, {}};
        if (!(sqliteschema::Upgrade(upgrade, v, packAtUpgrade) || FailStep(upgrade)) ||
            !step.exec(QStringLiteral("PRAGMA user_version = %1").arg(v + 1)) || !d.commit()) {
            const QString why = error_.isEmpty() ? step.lastError().text() : error_;
            const StoreProblem problem = problem_;
            d.rollback();
            error_ = QCoreApplication::translate("progress", "upgrade from version %1 failed: %2").arg(v).arg(why);
            problem_ = problem == StoreProblem::None ? StoreProblem::Other : problem;
            return false;
        }
    }
    if (sqliteschema::Step within{d, {}, {}}; !sqliteschema::AddWithinVersion(within))
        return FailStep(within);
    if (!q.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !q.next() ||
        q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
        const QSqlError e = q.lastError();
        return Fail(QCoreApplication::translate("progress", "no WAL journal"), &e);
    }
    q.finish();
    // A process killed after a commit keeps it in WAL mode with NORMAL; only a power cut
    // may cost the last answers, never the file's consistency. A checkpoint inside an
    // answer's commit costs tens of milliseconds, so none runs while the child is
    // answering: SQLite folds the log back into the file when the store closes.
    return q.exec(QStringLiteral("PRAGMA synchronous = NORMAL")) &&
           q.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
}

// Before anything is changed: the file is whole, and its tables are a progress store's of
// its version (or, at version 0, the old answers log). Another program's file is left alone.
bool ProgressConnection::CheckSqlite(int version, bool fresh) {
    QSqlQuery q(db());
    if (!fresh) {
        if (!q.exec(QStringLiteral("PRAGMA quick_check(1)")) || !q.next()) {
            const QSqlError e = q.lastError();
            Fail(QCoreApplication::translate("progress", "cannot check"), &e);
            if (problem_ == StoreProblem::Other) problem_ = StoreProblem::Damaged;
            return false;
        }
        if (q.value(0).toString() != QLatin1String("ok")) {
            Fail(QStringLiteral("damaged: %1").arg(q.value(0).toString()));
            problem_ = StoreProblem::Damaged;
            return false;
        }
        q.finish();
    }
    if (!sqliteschema::TablesMatch(db(), version)) {
        Fail(QCoreApplication::translate("progress", "not a progress store (tables %1)")
                 .arg(db().tables().join(QLatin1String(", "))));
        problem_ = StoreProblem::Foreign;
        return false;
    }
    return true;
}

}  // namespace ws
