// SPDX-License-Identifier: GPL-3.0-or-later
#include "classserver/syncqueue.h"

#include "progress/answeruid.h"
#include "progress/learnername.h"
#include "progress/progressstore.h"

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

// Keeps the list of answers still to be sent inside the progress store's own SQLite file, where a
// trigger queues each new answer in the same commit. Open has to succeed first: it checks the
// store's version, finds out which optional columns exist, installs the tables and triggers and
// settles this computer's id. Next then reads waiting answers with their round and learner, and
// Remove or MarkRefused records what became of them. Until Open has succeeded, the public calls
// that use the queue give false, -1 or an empty list.
QDateTime TimeFromText(const QString& s) {
    QDateTime t = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!t.isValid()) t = QDateTime::fromString(s, Qt::ISODate);
    return t.toUTC();
}

// Open runs the whole list each time it opens a store, so each statement must do nothing where its
// table or trigger exists already. The insert trigger belongs to the transaction that adds the
// answer: both rows are kept or neither is. answer_id is the primary key, so an answer is queued
// at most once; refused stays NULL until a refusal is noted.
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

// Qt finds connections by name, and adding a second one under the same name would replace the
// first. The counter gives each queue its own (ws_syncqueue_0, then ws_syncqueue_1) and is atomic,
// so queues may be constructed on different threads.
SyncQueue::SyncQueue(QString storePath) : path_(std::move(storePath)) {
    static std::atomic<int> serial{0};
    connection_ = QStringLiteral("ws_syncqueue_%1").arg(serial++);
}

SyncQueue::~SyncQueue() {
    if (QSqlDatabase::contains(connection_)) {
        // The handle from db() is a temporary that is gone when this statement ends. None may be
        // left when the connection is removed.
        db().close();
        QSqlDatabase::removeDatabase(connection_);
    }
}

// The false keeps Qt from opening a closed connection by itself; only Open does that, after
// checking that the file exists.
QSqlDatabase SyncQueue::db() const { return QSqlDatabase::database(connection_, false); }

bool SyncQueue::Exec(const QString& sql, QString* error) {
    QSqlQuery q(db());
    if (q.exec(sql)) return true;
    *error = sql + QStringLiteral(": ") + q.lastError().text();
    return false;
}

bool SyncQueue::Open(QString* error) {
    if (open_) return true;
    // The progress store makes the file; opening it here first would make an empty one.
    if (!QFileInfo::exists(path_)) {
        *error = QCoreApplication::translate("classserver", "%1 is not there yet").arg(path_);
        return false;
    }
    // An earlier attempt that failed leaves its connection name registered, so it is dropped
    // before the name is used again.
    if (QSqlDatabase::contains(connection_)) QSqlDatabase::removeDatabase(connection_);
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    d.setDatabaseName(path_);
    // While another connection holds the lock, SQLite keeps trying for up to 2000 ms before a
    // statement fails.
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
            version.finish();
            d.close();
            return false;
        }
    }
    if (!d.tables().contains(QStringLiteral("answer"))) {
        *error = QCoreApplication::translate("classserver", "%1 is not a progress store").arg(path_);
        return false;
    }
    // The learner and pack of a round, where the store keeps them.
    const QSqlRecord round = d.record(QStringLiteral("study_round"));
    const QSqlRecord learner = d.record(QStringLiteral("learner"));
    // These strings are pieces of SQL that Next puts into its SELECT, so the column positions stay
    // the same whatever the store lacks. Without learner names each answer gets '我' and a NULL
    // uid. With them, the left join keeps a round whose learner row is missing, and COALESCE gives
    // that one '我' too.
    learnerSql_ = QStringLiteral("'我'");
    learnerUidSql_ = QStringLiteral("NULL");
    if (round.contains(QStringLiteral("learner_id")) && learner.contains(QStringLiteral("name"))) {
        learnerSql_ = QStringLiteral("COALESCE(l.name, '我')");
        joinSql_ = QStringLiteral(" LEFT JOIN learner l ON l.id = r.learner_id");
        if (learner.contains(QStringLiteral("uid"))) learnerUidSql_ = QStringLiteral("l.uid");
    }
    roundUidSql_ = round.contains(QStringLiteral("uid")) ? QStringLiteral("r.uid") : QStringLiteral("NULL");
    // The answer's own cross-computer id where the store gives one (a UUIDv7).
    const QSqlRecord answer = d.record(QStringLiteral("answer"));
    uidSql_ = answer.contains(QStringLiteral("uid")) ? QStringLiteral("a.uid") : QStringLiteral("NULL");
    learnerTable_ = learner.contains(QStringLiteral("name"));
    packSql_ = round.contains(QStringLiteral("pack")) ? QStringLiteral("COALESCE(r.pack, '')")
                                                      : QStringLiteral("''");
    // Tables, triggers, the computer's id and the first filling are one transaction. A failure
    // part-way undoes them all, and the next Open starts from the beginning.
    if (!d.transaction()) {
        *error = d.lastError().text();
        return false;
    }
    bool ok = true;
    for (const char* sql : kQueueSchema)
        if (!(ok = Exec(QString::fromLatin1(sql), error))) break;
    QSqlQuery q(d);
    // A row here means the store has joined before. Its id is kept, because the ids Next builds
    // from it must be the same each time an answer is sent.
    if (ok && q.exec(QStringLiteral("SELECT computer FROM sync_state")) && q.next()) {
        computer_ = q.value(0).toString();
    } else if (ok) {
        // Joining: what the store kept before goes to the class too.
        computer_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
        q.prepare(QStringLiteral("INSERT INTO sync_state (computer, joined_at)"
                                 " VALUES (?, strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))"));
        q.addBindValue(computer_);
        // Answers from before joining are queued under the time they were given, while the trigger
        // stamps the current UTC time. OR IGNORE passes over an answer that already has a row.
        ok = q.exec() && Exec(QStringLiteral("INSERT OR IGNORE INTO sync_outbox (answer_id,"
                                             " queued_at) SELECT id, answered_at FROM answer"),
                              error);
        if (!ok && error->isEmpty()) *error = q.lastError().text();
    }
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

// Reads without changing anything, so the same answers come again until Remove or MarkRefused
// deals with them. With withRefused the WHERE holds for each row; without it, only for rows whose
// refused is NULL. The inner joins leave out an entry whose answer or round row is gone.
std::vector<QueuedAnswer> SyncQueue::Next(int limit, bool withRefused) const {
    std::vector<QueuedAnswer> items;
    if (!open_) return items;
    QSqlQuery q(db());
    q.setForwardOnly(true);
    // The order of the columns is what the q.value numbers below rely on. %3 is the join and
    // yields no column, so %1, %2, %4, %5 and %6 are columns 15 to 19.
    q.prepare(QStringLiteral(
                  "SELECT o.answer_id, a.round_id, a.answered_at, a.section, a.english, a.chinese,"
                  " a.outcome, a.seconds_left, a.familiar, r.activity, r.book, r.unit,"
                  " r.word_count, r.started_at, o.queued_at, %1, %2, %4, %5, %6 FROM sync_outbox o"
                  " JOIN answer a ON a.id = o.answer_id JOIN study_round r ON r.id = a.round_id%3"
                  " WHERE (? OR o.refused IS NULL) ORDER BY o.answer_id LIMIT ?")
                  .arg(learnerSql_, packSql_, joinSql_, uidSql_, roundUidSql_, learnerUidSql_));
    q.addBindValue(withRefused ? 1 : 0);
    q.addBindValue(limit);
    if (!q.exec()) return items;
    while (q.next()) {
        QueuedAnswer item;
        item.id = q.value(0).toLongLong();
        item.uid = q.value(17).toString();
        // Without a stored uid the id is made of the computer and the row: on computer abc, answer
        // 12 becomes abc-12 and round 12 becomes abc-r12, so the two cannot be mixed up.
        if (item.uid.isEmpty()) item.uid = QStringLiteral("%1-%2").arg(computer_).arg(item.id);
        item.roundId = q.value(1).toLongLong();
        item.roundUid = q.value(18).toString();
        if (item.roundUid.isEmpty()) item.roundUid = QStringLiteral("%1-r%2").arg(computer_).arg(item.roundId);
        item.answer.time = TimeFromText(q.value(2).toString());
        item.answer.section = q.value(3).toInt();
        item.answer.english = q.value(4).toString();
        item.answer.chinese = q.value(5).toString();
        // An unknown outcome code is read as wrong, and an unknown activity below as a unit test,
        // so the answer is still returned.
        item.answer.outcome = OutcomeFromCode(q.value(6).toString()).value_or(Outcome::Wrong);
        // NULL is not turned into 0 seconds; the field keeps its initial value.
        if (!q.value(7).isNull()) item.answer.secondsLeft = q.value(7).toInt();
        item.answer.familiar = q.value(8).toInt() != 0;
        item.round.activity = ActivityFromCode(q.value(9).toString()).value_or(Activity::UnitTest);
        item.round.book = q.value(10).toInt();
        item.round.unit = q.value(11).toInt();
        item.round.wordCount = q.value(12).toInt();
        item.roundStarted = TimeFromText(q.value(13).toString());
        item.queued = TimeFromText(q.value(14).toString());
        item.learner = q.value(15).toString();
        item.pack = q.value(16).toString();
        item.learnerUid = q.value(19).toString();
        // The prefix keeps an id made from a name apart from a stored uid: Li becomes name:Li.
        if (item.learnerUid.isEmpty())
            item.learnerUid = QStringLiteral("name:") + item.learner;
        items.push_back(std::move(item));
    }
    return items;
}

// Takes out all the ids or, on a failure, none. An empty list succeeds on an open queue without
// touching the database, and an id that is not queued deletes no row but still counts as success.
bool SyncQueue::Remove(const std::vector<qint64>& ids) {
    if (!open_ || ids.empty()) return open_;
    QSqlDatabase d = db();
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
    // A failed commit can leave the transaction open, so it is rolled back; the comma expression
    // then gives false.
    return d.commit() || (d.rollback(), false);
}

// The answer stays queued, but Next passes over it unless refused ones are asked for. A null
// reason would be stored as NULL and look like no refusal, hence the "?". True means the update
// ran, even if no row has this id.
bool SyncQueue::MarkRefused(qint64 id, const QString& why) {
    QSqlQuery q(db());
    q.prepare(QStringLiteral("UPDATE sync_outbox SET refused = ? WHERE answer_id = ?"));
    q.addBindValue(why.isEmpty() ? QStringLiteral("?") : why);
    q.addBindValue(id);
    return open_ && q.exec();
}

// Gives the round a new uid, which Next then returns with the round's queued answers. False when
// the store has no uid column for rounds or no round has this id.
bool SyncQueue::RenewRound(qint64 roundId) {
    if (!open_ || roundUidSql_ == QLatin1String("NULL")) return false;
    QSqlQuery q(db());
    q.prepare(QStringLiteral("UPDATE study_round SET uid = ? WHERE id = ?"));
    q.addBindValue(NewAnswerUid(QDateTime::currentDateTimeUtc()));
    q.addBindValue(roundId);
    return q.exec() && q.numRowsAffected() == 1;
}

// Refused answers are counted too. -1 means the count could not be read, so it is not mistaken for
// an empty queue.
qint64 SyncQueue::Count() const {
    QSqlQuery q(db());
    if (!open_ || !q.exec(QStringLiteral("SELECT COUNT(*) FROM sync_outbox")) || !q.next()) return -1;
    return q.value(0).toLongLong();
}

qint64 SyncQueue::RefusedCount() const {
    QSqlQuery q(db());
    if (!open_ || !q.exec(QStringLiteral("SELECT COUNT(*) FROM sync_outbox WHERE refused IS NOT NULL")) ||
        !q.next())
        return -1;
    return q.value(0).toLongLong();
}

QStringList SyncQueue::Refusals(int limit) const {
    QStringList words;
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT refused FROM sync_outbox WHERE refused IS NOT NULL"
                             " ORDER BY answer_id LIMIT ?"));
    q.addBindValue(limit);
    if (open_ && q.exec())
        while (q.next()) words << q.value(0).toString();
    return words;
}

// Replaces the kept class list in one transaction, so a failure leaves the former list and an
// empty one clears it. The store's learner table only gains names here; a learner who is not in
// the list stays there.
bool SyncQueue::KeepLearners(const QStringList& names) {
    QSqlDatabase d = db();
    if (!open_ || !d.transaction()) return false;
    QSqlQuery q(d);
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
    if (ok && learnerTable_)
        ok = add.prepare(QStringLiteral("INSERT OR IGNORE INTO learner (name) VALUES (?)"));
    for (const QString& n : names) {
        if (!ok || !learnerTable_) break;
        const std::optional<QString> name = LearnerName(n);
        // A name LearnerName turns down is left out of the learner table without failing the rest,
        // though sync_learner has it as given.
        if (!name) continue;
        add.addBindValue(*name);
        ok = add.exec();
    }
    return (ok && d.commit()) || (d.rollback(), false);
}

QStringList SyncQueue::Learners() const {
    QStringList names;
    QSqlQuery q(db());
    if (open_ && q.exec(QStringLiteral("SELECT name FROM sync_learner ORDER BY name")))
        while (q.next()) names << q.value(0).toString();
    return names;
}

}  // namespace ws
