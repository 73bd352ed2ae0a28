// SPDX-License-Identifier: GPL-3.0-or-later
#include "localstore.h"

namespace ws::test {

// Gives a test a local progress database with made-up dictation answers, and a way to read or
// change that file by SQL without going through the store. The constructor opens the store and
// fixes the round that Record files its answers under. QueryLocal and QueryLocalValue share one
// connection name, so their calls must not overlap.
LocalStore::LocalStore() : store(dir.filePath(QStringLiteral("progress.sqlite"))) {
    store.Open();
    round = ProgressRound{RoundKey{Activity::Dictation, 1, 1, 500}, {}};
}

void LocalStore::Record(int count, const QString& english) {
    for (int i = 0; i < count; ++i, ++recorded) {
        Answer a;
        a.time = QDateTime::currentDateTimeUtc();
        a.section = 1;
        a.english = english.isEmpty() ? QStringLiteral("w%1").arg(recorded) : english;
        a.chinese = QStringLiteral("词");
        // The counter runs on across calls, and its multiples of three are misses: 3 gives Missed,
        // 4 and 5 give RightFirst.
        a.outcome = recorded % 3 ? Outcome::RightFirst : Outcome::Missed;
        store.log().Record(round, a);
    }
}

}  // namespace ws::test

#include <QSqlDatabase>
#include <QSqlQuery>

namespace ws::test {

void QueryLocal(const QString& path, const QString& sql) {
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("querylocal"));
        d.setDatabaseName(path);
        d.open();
        QSqlQuery(d).exec(sql);
        d.close();
    }
    // Qt warns about removing a connection still in use, so the block above ends the handle's life
    // first.
    QSqlDatabase::removeDatabase(QStringLiteral("querylocal"));
}

QVariant QueryLocalValue(const QString& path, const QString& sql) {
    QVariant value;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("querylocal"));
        d.setDatabaseName(path);
        d.open();
        QSqlQuery q(d);
        if (q.exec(sql) && q.next()) value = q.value(0);
        q.finish();
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("querylocal"));
    return value;
}

}  // namespace ws::test
