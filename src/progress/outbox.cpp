// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/outbox.h"

#include "progress/answerrow.h"
#include "progress/answeruid.h"
#include "progress/learnername.h"
#include "progress/progressstore.h"
#include "progress/timetext.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QVariant>

#include <atomic>

namespace ws {

namespace {

// Queues the ids of stored answers in the progress store's own file and hands them out, joined
// with their round and learner, until they are removed. Open has to succeed first: it checks the
// store's version, sets up these tables and triggers, and on the first join makes the computer's
// id and queues the answers already there. Until then the queue methods give an empty, false or -1
// result. A sender takes a batch from Next and settles it by id with Remove or MarkRefused. The
// learner names of the class travel the other way, through KeepLearners into the store.
const char* const kQueueSchema[] = {
    "CREATE TABLE IF NOT EXISTS sync_state (computer TEXT NOT NULL, joined_at TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS sync_outbox (answer_id INTEGER PRIMARY KEY,"
    " queued_at TEXT NOT NULL, refused TEXT)",
    "CREATE TABLE IF NOT EXISTS sync_learner (name TEXT PRIMARY KEY)",
    "CREATE TRIGGER IF NOT EXISTS sync_enqueue AFTER INSERT ON answer BEGIN"
    " INSERT OR IGNORE INTO sync_outbox (answer_id, queued_at)"
    " VALUES (NEW.id, strftime('%Y-%m-%dT%H:%M:%fZ', 'now')); END",
    "CREATE TRIGGER IF NOT EXISTS sync_forget AFTER DELETE ON answer BEGIN"
    " DELETE FROM sync_outbox WHERE answer_id = OLD.id; END",
};

}  // namespace

Outbox::Outbox(QString storePath) : path_(std::move(storePath)) {
    // Qt's connection names are shared by the whole process, so each outbox needs its own:
    // ws_outbox_0, then ws_outbox_1. The counter is atomic because outboxes may be made on
    // different threads.
    static std::atomic<int> serial{0};
    connection_ = QStringLiteral("ws_outbox_%1").arg(serial++);
}

Outbox::~Outbox() {
    if (QSqlDatabase::contains(connection_)) {
        // The handle from db() is a temporary that is gone by the next line. Qt wants no live
        // handle or query on a connection when it is removed.
        db().close();
        QSqlDatabase::removeDatabase(connection_);
    }
}

// The false stops Qt from opening a closed connection as a side effect of asking for it.
QSqlDatabase Outbox::db() const { return QSqlDatabase::database(connection_, false); }

bool Outbox::Exec(const QString& sql, QString* error) {
    QSqlQuery q(db());
    if (q.exec(sql)) return true;
    *error = sql + QStringLiteral(": ") + q.lastError().text();
    return false;
}

bool Outbox::Open(QString* error) {
    if (open_) return true;
    // The progress store makes the file; opening it here first would make an empty one.
    if (!QFileInfo::exists(path_)) {
        *error = QCoreApplication::translate("classserver", "%1 is not there yet").arg(path_);
        return false;
    }
    // An Open that failed leaves the connection's name registered. Dropping it here lets a later
    // call start afresh.
    if (QSqlDatabase::contains(connection_)) QSqlDatabase::removeDatabase(connection_);
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    d.setDatabaseName(path_);
    // Waits up to 2000 ms for another connection's lock before a statement fails as busy.
    d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    if (!d.open()) {
        *error = d.lastError().text();
        return false;
    }
    // As the store's own connection: a commit of the queue must not fsync or checkpoint
    // while it holds the write lock, or an answer's write behind it waits past its short
    // busy wait.
    for (const char* pragma : {"PRAGMA synchronous = NORMAL", "PRAGMA wal_autocheckpoint = 0"})
        QSqlQuery(d).exec(QString::fromLatin1(pragma));
    // Only a store the program has brought to its own version: before, its columns may not be
    // there yet (the window's thread upgrades it after the first paint); after, it is a newer
    // release's and left alone.
    {
        QSqlQuery version(d);
        if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next() ||
            version.value(0).toInt() != ProgressStore::kSchemaVersion) {
            *error = QCoreApplication::translate("classserver", "%1 is not at version %2").arg(path_).arg(ProgressStore::kSchemaVersion);
            // The query is ended before its connection closes, as a statement still active can
            // keep SQLite from closing the file.
            version.finish();
            d.close();
            return false;
        }
    }
    if (!d.tables().contains(QStringLiteral("answer"))) {
        *error = QCoreApplication::translate("classserver", "%1 is not a progress store").arg(path_);
        return false;
    }
    // The cross-computer ids of a round and a learner, where the store keeps them.
    const QSqlRecord round = d.record(QStringLiteral("study_round"));
    const QSqlRecord learner = d.record(QStringLiteral("learner"));
    // Next pastes this text into its SELECT, so one query serves stores with and without the
    // column. A NULL reads back as an empty string, for which Next builds an id.
    roundUidSql_ = round.contains(QStringLiteral("uid")) ? QStringLiteral("r.uid") : QStringLiteral("NULL");
    learnerUidSql_ = learner.contains(QStringLiteral("uid")) ? QStringLiteral("l.uid") : QStringLiteral("NULL");
    // The tables, the computer's id and the first filling of the queue are committed together.
    // Otherwise a stop in between could leave a sync_state row that makes the next Open skip the
    // older answers.
    if (!d.transaction()) {
        *error = d.lastError().text();
        return false;
    }
    bool ok = true;
    // Each statement has IF NOT EXISTS, so running them at every first Open puts back a missing
    // table or trigger and leaves present ones alone.
    for (const char* sql : kQueueSchema)
        if (!(ok = Exec(QString::fromLatin1(sql), error))) break;
    QSqlQuery q(d);
    if (ok && q.exec(QStringLiteral("SELECT computer FROM sync_state")) && q.next()) {
        // A row here means the store joined earlier. Its id must be reused, because the ids Next
        // builds for rounds and answers start with it.
        computer_ = q.value(0).toString();
    } else if (ok) {
        // Joining: what the store kept before goes to the class too.
        computer_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
        q.prepare(QStringLiteral("INSERT INTO sync_state (computer, joined_at)"
                                 " VALUES (?, strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))"));
        q.addBindValue(computer_);
        // Older answers take their answered_at as the queue time. OR IGNORE passes over any answer
        // that is already queued.
        ok = q.exec() && Exec(QStringLiteral("INSERT OR IGNORE INTO sync_outbox (answer_id,"
                                             " queued_at) SELECT id, answered_at FROM answer"),
                              error);
        if (!ok && error->isEmpty()) *error = q.lastError().text();
    }
    // The SELECT above may still stand on its row; ending it keeps its read from lasting past the
    // commit.
    q.finish();
    if (!ok || !d.commit()) {
        if (ok) *error = d.lastError().text();
        d.rollback();
        d.close();
        return false;
    }
    open_ = true;
    return true;
}

std::vector<QueuedAnswer> Outbox::Next(int limit, bool withRefused) const {
    std::vector<QueuedAnswer> items;
    if (!open_) return items;
    QSqlQuery q(db());
    q.setForwardOnly(true);
    // The column order is what the reads below count on: round uid at 10, learner uid at 11, and
    // the answer's own columns from 12 on. The learner is a LEFT JOIN with a default name, so an
    // answer whose learner row is missing is still handed out.
    q.prepare(QStringLiteral(
                  "SELECT o.answer_id, a.round_id, r.activity, r.book, r.unit, r.word_count,"
                  " r.started_at, o.queued_at, COALESCE(l.name, '我'), COALESCE(r.pack, ''), %2, %3, %1"
                  " FROM sync_outbox o JOIN answer a ON a.id = o.answer_id"
                  " JOIN study_round r ON r.id = a.round_id LEFT JOIN learner l ON l.id = r.learner_id"
                  " WHERE (? OR o.refused IS NULL) ORDER BY o.answer_id LIMIT ?")
                  .arg(AnswerColumns(), roundUidSql_, learnerUidSql_));
    q.addBindValue(withRefused ? 1 : 0);
    q.addBindValue(limit);
    if (!q.exec()) return items;
    while (q.next()) {
        QueuedAnswer item;
        item.id = q.value(0).toLongLong();
        item.roundId = q.value(1).toLongLong();
        // A code this program doesn't know becomes UnitTest, so the answer isn't held back.
        item.round.activity = ActivityFromCode(q.value(2).toString()).value_or(Activity::UnitTest);
        item.round.book = q.value(3).toInt();
        item.round.unit = q.value(4).toInt();
        item.round.wordCount = q.value(5).toInt();
        item.roundStarted = UtcTimeFromText(q.value(6).toString());
        item.queued = UtcTimeFromText(q.value(7).toString());
        item.learner = q.value(8).toString();
        item.pack = q.value(9).toString();
        item.roundUid = q.value(10).toString();
        // Local ids repeat between computers, so the computer's id goes in front. For computer
        // "abc", round 7 becomes "abc-r7" and answer 7 becomes "abc-7" below; the "r" keeps the
        // two apart.
        if (item.roundUid.isEmpty()) item.roundUid = QStringLiteral("%1-r%2").arg(computer_).arg(item.roundId);
        item.learnerUid = q.value(11).toString();
        // Without an id of their own, learners of the same name on two computers get the same
        // learnerUid.
        if (item.learnerUid.isEmpty()) item.learnerUid = QStringLiteral("name:") + item.learner;
        item.answer = AnswerFromRow(q, 12);
        item.uid = item.answer.uid;
        if (item.uid.isEmpty()) item.uid = QStringLiteral("%1-%2").arg(computer_).arg(item.id);
        items.push_back(std::move(item));
    }
    return items;
}

bool Outbox::Remove(const std::vector<qint64>& ids) {
    // With nothing to remove, the result just says whether the outbox is open.
    if (!open_ || ids.empty()) return open_;
    QSqlDatabase d = db();
    // The ids go together or not at all. One that is no longer queued matches no row and is no
    // failure.
    if (!d.transaction()) return false;
    QSqlQuery q(d);
    q.prepare(QStringLiteral("DELETE FROM sync_outbox WHERE answer_id = ?"));
    for (qint64 id : ids) {
        q.addBindValue(id);
        if (!q.exec()) {
            d.rollback();
            return false;
        }
    }
    // The comma runs the rollback and then yields false when the commit fails.
    return d.commit() || (d.rollback(), false);
}

bool Outbox::MarkRefused(qint64 id, const QString& why) {
    QSqlQuery q(db());
    q.prepare(QStringLiteral("UPDATE sync_outbox SET refused = ? WHERE answer_id = ?"));
    // The refused column marks a refusal by not being NULL. A null string would bind as NULL and
    // Next would go on handing the answer out, so an empty reason is kept as "?".
    q.addBindValue(why.isEmpty() ? QStringLiteral("?") : why);
    q.addBindValue(id);
    return open_ && q.exec();
}

bool Outbox::RenewRound(qint64 roundId) {
    if (!open_ || roundUidSql_ == QLatin1String("NULL")) return false;
    QSqlQuery q(db());
    q.prepare(QStringLiteral("UPDATE study_round SET uid = ? WHERE id = ?"));
    q.addBindValue(NewAnswerUid(QDateTime::currentDateTimeUtc()));
    q.addBindValue(roundId);
    // An UPDATE that matches no round still executes without error, so the row count is what tells
    // an unknown roundId. Next reads the uid from study_round, so later batches carry the new one.
    return q.exec() && q.numRowsAffected() == 1;
}

// Gives -1 when the outbox is closed or the query fails, so that 0 always means an empty queue.
qint64 Outbox::Count() const {
    QSqlQuery q(db());
    if (!open_ || !q.exec(QStringLiteral("SELECT COUNT(*) FROM sync_outbox")) || !q.next()) return -1;
    return q.value(0).toLongLong();
}

qint64 Outbox::RefusedCount() const {
    QSqlQuery q(db());
    if (!open_ || !q.exec(QStringLiteral("SELECT COUNT(*) FROM sync_outbox WHERE refused IS NOT NULL")) ||
        !q.next())
        return -1;
    return q.value(0).toLongLong();
}

QStringList Outbox::Refusals(int limit) const {
    QStringList words;
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT refused FROM sync_outbox WHERE refused IS NOT NULL"
                             " ORDER BY answer_id LIMIT ?"));
    q.addBindValue(limit);
    if (open_ && q.exec())
        while (q.next()) words << q.value(0).toString();
    return words;
}

bool Outbox::KeepLearners(const QStringList& names) {
    QSqlDatabase d = db();
    if (!open_ || !d.transaction()) return false;
    QSqlQuery q(d);
    // The new list replaces the old one, so an empty list clears sync_learner. The store's learner
    // table only gains names: one dropped by the class keeps its learner there.
    bool ok = q.exec(QStringLiteral("DELETE FROM sync_learner")) &&
              q.prepare(QStringLiteral("INSERT OR IGNORE INTO sync_learner (name) VALUES (?)"));
    for (const QString& n : names) {
        if (!ok) break;
        q.addBindValue(n);
        ok = q.exec();
    }
    // The learner window lists the store's learners: the class's join them, so a child
    // finds their name at any computer of the room.
    QSqlQuery add(d);
    if (ok) ok = add.prepare(QStringLiteral("INSERT OR IGNORE INTO learner (name) VALUES (?)"));
    for (const QString& n : names) {
        if (!ok) break;
        const std::optional<QString> name = LearnerName(n);
        // A name that breaks the store's rule stays in sync_learner but gets no learner row, and
        // doesn't fail the rest.
        if (!name) continue;
        add.addBindValue(*name);
        ok = add.exec();
    }
    return (ok && d.commit()) || (d.rollback(), false);
}

QStringList Outbox::Learners() const {
    QStringList names;
    QSqlQuery q(db());
    if (open_ && q.exec(QStringLiteral("SELECT name FROM sync_learner ORDER BY name")))
        while (q.next()) names << q.value(0).toString();
    return names;
}

}  // namespace ws
