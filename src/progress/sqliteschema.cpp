// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/sqliteschema.h"

#include "progress/answer.h"
#include "progress/answeruid.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <iterator>
#include <mutex>
#include <vector>

namespace ws::sqliteschema {

namespace {

const char* const kVersion1[] = {
    "CREATE TABLE activity (code VARCHAR(16) PRIMARY KEY)",
    "CREATE TABLE outcome (code VARCHAR(24) PRIMARY KEY,"
    " activity VARCHAR(16) NOT NULL REFERENCES activity(code))",
    "CREATE TABLE study_round (id INTEGER PRIMARY KEY,"
    " activity VARCHAR(16) NOT NULL REFERENCES activity(code),"
    " book INTEGER NOT NULL, unit INTEGER NOT NULL, word_count INTEGER NOT NULL,"
    " started_at VARCHAR(32) NOT NULL, last_at VARCHAR(32) NOT NULL,"
    " answered INTEGER NOT NULL, firsts INTEGER NOT NULL)",
    "CREATE INDEX study_round_unit ON study_round (book, unit)",
    "CREATE TABLE answer (id INTEGER PRIMARY KEY,"
    " round_id INTEGER NOT NULL REFERENCES study_round(id),"
    " answered_at VARCHAR(32) NOT NULL, section INTEGER NOT NULL,"
    " english VARCHAR(255) NOT NULL, chinese VARCHAR(255) NOT NULL,"
    " outcome VARCHAR(24) NOT NULL REFERENCES outcome(code),"
    " seconds_left INTEGER, familiar INTEGER NOT NULL)",
    "CREATE INDEX answer_round ON answer (round_id)",
    "CREATE INDEX answer_familiar ON answer (familiar, round_id, english)",
};

// SQLite adds a column with a reference only with no default, so the learner column is
// filled right after it is made; every round written later names its learner.
const char* const kVersion2[] = {
    "CREATE TABLE learner (id INTEGER PRIMARY KEY, name VARCHAR(80) NOT NULL UNIQUE,"
    " chosen_at VARCHAR(32))",
    "ALTER TABLE study_round ADD COLUMN learner_id INTEGER REFERENCES learner(id)",
    "ALTER TABLE study_round ADD COLUMN pack VARCHAR(255) NOT NULL DEFAULT ''",
    "ALTER TABLE answer ADD COLUMN uid VARCHAR(36)",
    "DROP INDEX study_round_unit",
    "CREATE INDEX study_round_unit ON study_round (learner_id, pack, book, unit)",
    "CREATE INDEX answer_english ON answer (english)",
};

// What the review scheduler folded out of each learner's answers, so a first due list reads
// a row per word instead of every answer. Derived only: it may be emptied at any time and is
// filled again from the answers, so an upgrade leaves it empty.
const char* const kVersion3[] = {
    "CREATE TABLE word_memory (learner_id INTEGER NOT NULL REFERENCES learner(id),"
    " word_key VARCHAR(255) NOT NULL, position INTEGER NOT NULL,"
    " english VARCHAR(255) NOT NULL, stability REAL NOT NULL, difficulty REAL NOT NULL,"
    " reviews INTEGER NOT NULL, scheduled_days INTEGER NOT NULL, last_ms INTEGER NOT NULL,"
    " last_day INTEGER NOT NULL, places TEXT NOT NULL, PRIMARY KEY (learner_id, word_key))",
    "CREATE TABLE word_memory_fold (learner_id INTEGER PRIMARY KEY REFERENCES learner(id),"
    " last_answer_id INTEGER NOT NULL, answers INTEGER NOT NULL, zone VARCHAR(64) NOT NULL)",
};

const char* const kOldLogColumns[] = {"answered_at", "book",     "unit",   "section",
                                      "english",     "activity", "outcome"};

const Activity kActivities[] = {Activity::UnitTest, Activity::Dictation, Activity::Game};
// Codes added within a version (today's review): a file of that version gets them when opened.
const Activity kLaterActivities[] = {Activity::Review};
const Outcome kOutcomes[] = {Outcome::Right,      Outcome::Wrong,       Outcome::NotKnown,
                             Outcome::RightFirst, Outcome::RightSecond, Outcome::Missed,
                             Outcome::Solved,     Outcome::SolvedWithHint};

bool Exec(Step& c, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(c.db);
    if (!q.prepare(sql)) return c.Fail(sql, q.lastError());
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) return c.Fail(sql, q.lastError());
    return true;
}

bool ExecAll(Step& c, const char* const* begin, const char* const* end) {
    return std::all_of(begin, end, [&c](const char* sql) { return Exec(c, QString::fromLatin1(sql)); });
}

QStringList UserTables(const QSqlDatabase& db) {
    QStringList tables;
    for (const QString& t : db.tables(QSql::Tables))
        if (!t.startsWith(QLatin1String("sqlite_"))) tables << t;
    tables.sort();
    return tables;
}

// Version 0 is a new file, or the flat log `answers` of the builds before the schema had a
// version; its rows move into rounds, one per activity, unit and day.
bool From0(Step& c) {
    if (!ExecAll(c, std::begin(kVersion1), std::end(kVersion1))) return false;
    for (Activity a : kActivities)
        if (!Exec(c, QStringLiteral("INSERT INTO activity (code) VALUES (?)"), {ActivityCode(a)}))
            return false;
    for (Outcome o : kOutcomes)
        if (!Exec(c, QStringLiteral("INSERT INTO outcome (code, activity) VALUES (?, ?)"),
                  {OutcomeCode(o), ActivityCode(ActivityOf(o))}))
            return false;
    if (!c.db.tables().contains(QStringLiteral("answers"))) return true;
    const QString firsts = QStringLiteral("'right', 'right_first', 'solved'");
    return Exec(c, QStringLiteral(
                       "INSERT INTO study_round (activity, book, unit, word_count, started_at,"
                       " last_at, answered, firsts) SELECT activity, book, unit,"
                       " COUNT(DISTINCT english), MIN(answered_at), MAX(answered_at), COUNT(*),"
                       " SUM(CASE WHEN outcome IN (%1) THEN 1 ELSE 0 END) FROM answers"
                       " GROUP BY activity, book, unit, substr(answered_at, 1, 10)"
                       " ORDER BY MIN(answered_at)")
                       .arg(firsts)) &&
           Exec(c, QStringLiteral(
                       "INSERT INTO answer (round_id, answered_at, section, english, chinese,"
                       " outcome, seconds_left, familiar) SELECT (SELECT r.id FROM study_round r"
                       " WHERE r.activity = o.activity AND r.book = o.book AND r.unit = o.unit"
                       " AND substr(r.started_at, 1, 10) = substr(o.answered_at, 1, 10)),"
                       " o.answered_at, o.section, trim(o.english), '', o.outcome, NULL, 0"
                       " FROM answers o ORDER BY o.answered_at, o.rowid")) &&
           Exec(c, QStringLiteral("DROP TABLE answers"));
}

// Learners, and the pack of every round: what was kept so far is one child's ("我", who may
// be renamed) in the pack open now. Every answer gets its id for other computers.
bool From1(Step& c, const QString& pack) {
    if (!ExecAll(c, std::begin(kVersion2), std::end(kVersion2)) ||
        !Exec(c, QStringLiteral("INSERT INTO learner (name) VALUES (?)"), {QStringLiteral("我")}) ||
        !Exec(c, QStringLiteral("UPDATE study_round SET learner_id ="
                                " (SELECT MIN(id) FROM learner), pack = ?"),
              {pack.isNull() ? QStringLiteral("") : pack}))
        return false;
    std::vector<std::pair<qint64, QString>> answers;
    {
        QSqlQuery q(c.db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT id, answered_at FROM answer ORDER BY id")))
            return c.Fail(QCoreApplication::translate("progress", "answer ids"), q.lastError());
        while (q.next()) answers.emplace_back(q.value(0).toLongLong(), q.value(1).toString());
    }
    QSqlQuery u(c.db);
    if (!u.prepare(QStringLiteral("UPDATE answer SET uid = ? WHERE id = ?")))
        return c.Fail(QCoreApplication::translate("progress", "answer ids"), u.lastError());
    for (const auto& [id, at] : answers) {
        u.addBindValue(NewAnswerUid(QDateTime::fromString(at, Qt::ISODateWithMs)));
        u.addBindValue(id);
        if (!u.exec()) return c.Fail(QCoreApplication::translate("progress", "answer ids"), u.lastError());
    }
    return Exec(c, QStringLiteral("CREATE UNIQUE INDEX answer_uid ON answer (uid)"));
}

}  // namespace

QStringList TablesOf(int version) {
    QStringList tables;
    if (version >= 1)
        tables << QStringLiteral("activity") << QStringLiteral("answer")
               << QStringLiteral("outcome") << QStringLiteral("study_round");
    if (version >= 2) tables << QStringLiteral("learner");
    if (version >= 3) tables << QStringLiteral("word_memory") << QStringLiteral("word_memory_fold");
    tables.sort();
    return tables;
}

QStringList OldLogTables() { return {QStringLiteral("answers")}; }

namespace {

QStringList ColumnsOf(const QSqlDatabase& db, const QString& table) {
    QStringList columns;
    const QSqlRecord record = db.record(table);
    for (int i = 0; i < record.count(); ++i) columns << record.fieldName(i);
    return columns;
}

// Each table's columns at `version`, made by the version's own statements in a database in
// memory, so the check cannot drift from the schema.
QHash<QString, QStringList> ShapeOf(int version) {
    static std::mutex lock;
    static QHash<int, QHash<QString, QStringList>> shapes;
    const std::lock_guard<std::mutex> hold(lock);
    if (const auto it = shapes.constFind(version); it != shapes.cend()) return *it;
    QHash<QString, QStringList> shape;
    const QString name = QStringLiteral("ws_progress_shape_%1").arg(version);
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        d.setDatabaseName(QStringLiteral(":memory:"));
        if (d.open()) {
            QSqlQuery q(d);
            const std::pair<const char* const*, const char* const*> steps[] = {
                {std::begin(kVersion1), std::end(kVersion1)},
                {std::begin(kVersion2), std::end(kVersion2)},
                {std::begin(kVersion3), std::end(kVersion3)}};
            for (int v = 0; v < version && v < int(std::size(steps)); ++v)
                for (auto sql = steps[v].first; sql != steps[v].second; ++sql)
                    q.exec(QString::fromLatin1(*sql));
            for (const QString& t : UserTables(d)) shape.insert(t, ColumnsOf(d, t));
        }
        d.close();
    }
    QSqlDatabase::removeDatabase(name);
    shapes.insert(version, shape);
    return shape;
}

}  // namespace

bool TablesMatch(const QSqlDatabase& db, int version) {
    QStringList tables = UserTables(db);
    if (version > 0) {
        // The class's queue of unsent answers lives in the store's file beside its tables.
        tables.removeIf([](const QString& t) { return t.startsWith(QLatin1String("sync_")); });
        if (tables != TablesOf(version)) return false;
        // Whole: every column the version's tables have (a later build may add more).
        const QHash<QString, QStringList> shape = ShapeOf(version);
        for (const QString& t : tables) {
            const QStringList have = ColumnsOf(db, t);
            for (const QString& column : shape.value(t))
                if (!have.contains(column)) return false;
        }
        return true;
    }
    if (tables.isEmpty()) return true;
    if (tables != OldLogTables()) return false;
    QStringList columns;
    const QSqlRecord record = db.record(QStringLiteral("answers"));
    for (int i = 0; i < record.count(); ++i) columns << record.fieldName(i);
    QStringList want;
    for (const char* c : kOldLogColumns) want << QString::fromLatin1(c);
    columns.sort();
    want.sort();
    return columns == want;
}

bool AddWithinVersion(Step& c) {
    // The report's latest round of each activity per unit comes from this index alone; an
    // index changes nothing an older release reads.
    if (!Exec(c, QStringLiteral("CREATE INDEX IF NOT EXISTS study_round_latest ON study_round"
                                " (learner_id, pack, book, unit, activity, last_at)")))
        return false;
    for (Activity a : kLaterActivities)
        if (!Exec(c, QStringLiteral("INSERT INTO activity (code) SELECT ? WHERE NOT EXISTS"
                                    " (SELECT 1 FROM activity WHERE code = ?)"),
                  {ActivityCode(a), ActivityCode(a)}))
            return false;
    return true;
}

bool Step::Fail(const QString& what, const QSqlError& error) {
    failed = what;
    this->error = error;
    return false;
}

bool Upgrade(Step& step, int version, const QString& pack) {
    switch (version) {
    case 0:
        return From0(step);
    case 1:
        return From1(step, pack);
    case 2:
        return ExecAll(step, std::begin(kVersion3), std::end(kVersion3));
    default:
        return step.Fail(QCoreApplication::translate("progress", "no upgrade from version %1").arg(version), {});
    }
}

}  // namespace ws::sqliteschema
