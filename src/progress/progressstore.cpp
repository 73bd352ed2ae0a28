// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/progressstore.h"

#include "progress/timetext.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <map>

namespace ws {

namespace {

QString TimeText(const QDateTime& t) { return t.toUTC().toString(Qt::ISODateWithMs); }
QDateTime TimeFromText(const QString& s) {
    QDateTime t = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!t.isValid()) t = QDateTime::fromString(s, Qt::ISODate);
    return t.toUTC();
}

// Rounds carry their counts, so the report reads one row per round, not every answer.
// `firsts`: right in the unit test, right at the first try in dictation, solved without
// the hint in the game.
bool CountsAsFirst(Outcome o) {
    return o == Outcome::Right || o == Outcome::RightFirst || o == Outcome::Solved;
}

const char* const kSchema1[] = {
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

const Activity kActivities[] = {Activity::UnitTest, Activity::Dictation, Activity::Game};
// Codes added within a schema version: a file of that version gets them when opened.
const Activity kLaterActivities[] = {Activity::Review};
const Outcome kOutcomes[] = {Outcome::Right,       Outcome::Wrong,       Outcome::NotKnown,
                             Outcome::RightFirst,  Outcome::RightSecond, Outcome::Missed,
                             Outcome::Solved,      Outcome::SolvedWithHint};

}  // namespace

ProgressStore::ProgressStore(QString path) : path_(std::move(path)) {
    static std::atomic<int> serial{0};
    connection_ = QStringLiteral("ws_progress_%1").arg(serial++);
}

ProgressStore::~ProgressStore() {
    insertRound_.reset();
    insertAnswer_.reset();
    updateRound_.reset();
    if (QSqlDatabase::contains(connection_)) {
        {
            QSqlDatabase d = QSqlDatabase::database(connection_, false);
            d.close();
        }
        QSqlDatabase::removeDatabase(connection_);
    }
}

QString ProgressStore::DefaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/wordstudy/progress.sqlite");
}

QSqlDatabase ProgressStore::db() const { return QSqlDatabase::database(connection_, false); }

bool ProgressStore::Fail(const QString& what, const QSqlQuery* query) {
    error_ = what;
    if (query) error_ += QStringLiteral(": ") + query->lastError().text();
    return false;
}

bool ProgressStore::Exec(const QString& sql) {
    QSqlQuery q(db());
    if (!q.exec(sql)) return Fail(sql, &q);
    return true;
}

bool ProgressStore::Open() {
    if (open_) return true;
    const QFileInfo info(path_);
    if (!info.exists()) {
        // A new store: its folder must be there (and writable) before SQLite creates it.
        if (!QDir().mkpath(info.absolutePath()))
            return Fail(QStringLiteral("cannot make %1").arg(info.absolutePath()));
    } else if (!info.isFile() || !info.isReadable()) {
        return Fail(QStringLiteral("cannot read %1").arg(path_));
    }
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    d.setDatabaseName(path_);
    // The driver's wait for a lock held by another copy of the program.
    d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    if (!d.open()) return Fail(QStringLiteral("cannot open"), nullptr);
    if (!Configure()) {
        d.close();
        return false;
    }
    insertRound_ = std::make_unique<QSqlQuery>(d);
    insertAnswer_ = std::make_unique<QSqlQuery>(d);
    updateRound_ = std::make_unique<QSqlQuery>(d);
    if (!insertRound_->prepare(QStringLiteral(
            "INSERT INTO study_round (activity, book, unit, word_count, started_at, last_at,"
            " answered, firsts) VALUES (?, ?, ?, ?, ?, ?, 0, 0)")) ||
        !insertAnswer_->prepare(QStringLiteral(
            "INSERT INTO answer (round_id, answered_at, section, english, chinese, outcome,"
            " seconds_left, familiar) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")) ||
        !updateRound_->prepare(QStringLiteral(
            "UPDATE study_round SET last_at = ?, answered = answered + 1,"
            " firsts = firsts + ? WHERE id = ?"))) {
        insertRound_.reset();
        insertAnswer_.reset();
        updateRound_.reset();
        d.close();
        return Fail(QStringLiteral("cannot prepare the statements"));
    }
    open_ = true;
    return true;
}

bool ProgressStore::OpenReadOnly() {
    if (open_) return true;
    const QFileInfo info(path_);
    if (!info.exists()) return Fail(QStringLiteral("there is no progress store at %1").arg(path_));
    if (!info.isFile() || !info.isReadable())
        return Fail(QStringLiteral("cannot read %1").arg(path_));
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    d.setDatabaseName(path_);
    d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
    if (!d.open()) return Fail(QStringLiteral("cannot open %1").arg(path_));
    QSqlQuery q(d);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
        Fail(QStringLiteral("%1 is not a progress database").arg(path_), &q);
        q = QSqlQuery();
        d.close();
        return false;
    }
    const int version = q.value(0).toInt();
    q = QSqlQuery();
    if (version != kSchemaVersion) {
        d.close();
        return Fail(version > kSchemaVersion
                        ? QStringLiteral("%1 was made by a newer release (version %2)").arg(path_).arg(version)
                        : QStringLiteral("%1 is of an older version (%2); starting wordstudy once upgrades it")
                              .arg(path_).arg(version));
    }
    open_ = true;
    return true;
}

// SQLite's own part. Reading the version comes first: on a file that is not a database
// it fails before anything could be written.
bool ProgressStore::Configure() {
    QSqlQuery q(db());
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return Fail(QStringLiteral("not a progress database"), &q);
    const int version = q.value(0).toInt();
    q.finish();
    if (version > kSchemaVersion)
        return Fail(QStringLiteral("made by a newer release (version %1)").arg(version));
    // The store must be writable: the first answer is no time to find out.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return Fail(QStringLiteral("cannot write"), &q);
    Exec(QStringLiteral("ROLLBACK"));
    if (!Exec(QStringLiteral("PRAGMA foreign_keys = ON"))) return false;
    if (!q.exec(QStringLiteral("PRAGMA foreign_keys")) || !q.next() || q.value(0).toInt() != 1)
        return Fail(QStringLiteral("no foreign keys"), &q);
    q.finish();
    // The upgrade runs before the switch to WAL, which rewrites the header: a failed one
    // leaves the file byte for byte as it was.
    if (!Migrate(version)) return false;
    // The report's latest round of each activity per unit, read from the index alone; an
    // index changes nothing an older release reads.
    if (!Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS study_round_latest"
                             " ON study_round (book, unit, activity, last_at)")))
        return false;
    for (Activity a : kLaterActivities) {
        QSqlQuery add(db());
        add.prepare(QStringLiteral("INSERT INTO activity (code) SELECT ? WHERE NOT EXISTS"
                                   " (SELECT 1 FROM activity WHERE code = ?)"));
        add.addBindValue(ActivityCode(a));
        add.addBindValue(ActivityCode(a));
        if (!add.exec()) return Fail(QStringLiteral("activity"), &add);
    }
    if (!q.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !q.next() ||
        q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return Fail(QStringLiteral("no WAL journal"), &q);
    q.finish();
    // A process killed after a commit keeps it in WAL mode with NORMAL; only a power cut
    // may cost the last answers, never the file's consistency.
    if (!Exec(QStringLiteral("PRAGMA synchronous = NORMAL"))) return false;
    // A checkpoint inside an answer's commit costs tens of milliseconds, so none runs while
    // the child is answering: SQLite folds the log back into the file when the store closes.
    // A session's answers make a log of a few megabytes at most.
    return Exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
}

// One step per version, each in its own transaction with the version it reaches, so an
// interrupted upgrade leaves the file at the version it had.
bool ProgressStore::Migrate(int from) {
    for (int v = from; v < kSchemaVersion; ++v) {
        QSqlDatabase d = db();
        if (!d.transaction()) return Fail(QStringLiteral("cannot begin the upgrade"));
        bool ok = false;
        switch (v) {
        case 0:
            ok = MigrateFrom0();
            break;
        default:
            break;
        }
        ok = ok && Exec(QStringLiteral("PRAGMA user_version = %1").arg(v + 1));
        if (!ok || !d.commit()) {
            const QString why = error_;
            d.rollback();
            return Fail(QStringLiteral("upgrade from version %1 failed: %2").arg(v).arg(why));
        }
    }
    return true;
}

// Version 0 is a new file, or the flat log `answers` of the builds before the schema had a
// version (time, book, unit, section, English, activity and outcome codes); its rows move
// into rounds, one per activity, unit and day.
bool ProgressStore::MigrateFrom0() {
    for (const char* sql : kSchema1)
        if (!Exec(QString::fromLatin1(sql))) return false;
    QSqlQuery q(db());
    if (!q.prepare(QStringLiteral("INSERT INTO activity (code) VALUES (?)")))
        return Fail(QStringLiteral("activity"), &q);
    for (Activity a : kActivities) {
        q.addBindValue(ActivityCode(a));
        if (!q.exec()) return Fail(QStringLiteral("activity"), &q);
    }
    if (!q.prepare(QStringLiteral("INSERT INTO outcome (code, activity) VALUES (?, ?)")))
        return Fail(QStringLiteral("outcome"), &q);
    for (Outcome o : kOutcomes) {
        q.addBindValue(OutcomeCode(o));
        q.addBindValue(ActivityCode(ActivityOf(o)));
        if (!q.exec()) return Fail(QStringLiteral("outcome"), &q);
    }
    if (!db().tables().contains(QStringLiteral("answers"))) return true;
    const QString firsts = QStringLiteral("'right', 'right_first', 'solved'");
    return Exec(QStringLiteral(
               "INSERT INTO study_round (activity, book, unit, word_count, started_at, last_at,"
               " answered, firsts) SELECT activity, book, unit, COUNT(DISTINCT english),"
               " MIN(answered_at), MAX(answered_at), COUNT(*),"
               " SUM(CASE WHEN outcome IN (%1) THEN 1 ELSE 0 END) FROM answers"
               " GROUP BY activity, book, unit, substr(answered_at, 1, 10)"
               " ORDER BY MIN(answered_at)")
                    .arg(firsts)) &&
           Exec(QStringLiteral(
               "INSERT INTO answer (round_id, answered_at, section, english, chinese, outcome,"
               " seconds_left, familiar) SELECT (SELECT r.id FROM study_round r"
               " WHERE r.activity = o.activity AND r.book = o.book AND r.unit = o.unit"
               " AND substr(r.started_at, 1, 10) = substr(o.answered_at, 1, 10)),"
               " o.answered_at, o.section, trim(o.english), '', o.outcome, NULL, 0"
               " FROM answers o ORDER BY o.answered_at, o.rowid")) &&
           Exec(QStringLiteral("DROP TABLE answers"));
}

bool ProgressStore::Record(ProgressRound& round, const Answer& answer) {
    if (!open_) return false;
    QSqlDatabase d = db();
    if (!d.transaction()) return Fail(QStringLiteral("cannot begin"));
    const QString at = TimeText(answer.time);
    std::optional<qint64> id = round.id;
    auto failed = [&](QSqlQuery* q) {
        Fail(QStringLiteral("cannot record"), q);
        d.rollback();
        return false;
    };
    if (!id) {
        QSqlQuery& q = *insertRound_;
        q.addBindValue(ActivityCode(round.key.activity));
        q.addBindValue(round.key.book);
        q.addBindValue(round.key.unit);
        q.addBindValue(round.key.wordCount);
        q.addBindValue(at);
        q.addBindValue(at);
        if (!q.exec()) return failed(&q);
        id = q.lastInsertId().toLongLong();
    }
    QSqlQuery& a = *insertAnswer_;
    a.addBindValue(*id);
    a.addBindValue(at);
    a.addBindValue(answer.section);
    a.addBindValue(answer.english);
    a.addBindValue(answer.chinese);
    a.addBindValue(OutcomeCode(answer.outcome));
    a.addBindValue(answer.secondsLeft ? QVariant(*answer.secondsLeft)
                                      : QVariant(QMetaType::fromType<int>()));
    a.addBindValue(answer.familiar ? 1 : 0);
    if (!a.exec()) return failed(&a);
    QSqlQuery& u = *updateRound_;
    u.addBindValue(at);
    u.addBindValue(CountsAsFirst(answer.outcome) ? 1 : 0);
    u.addBindValue(*id);
    if (!u.exec()) return failed(&u);
    if (!d.commit()) return failed(nullptr);
    round.id = id;
    return true;
}

QSqlQuery ProgressStore::Select(const QString& sql, const QVariantList& values) const {
    QSqlQuery q(db());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    q.exec();
    return q;
}

std::vector<UnitProgress> ProgressStore::Units() const {
    std::vector<UnitProgress> units;
    if (!open_) return units;
    std::map<std::pair<int, int>, UnitProgress> byUnit;
    // ISO 8601 in UTC sorts as text: only each unit's latest time is parsed.
    std::map<std::pair<int, int>, QString> latest;
    // Each unit's latest round of each activity, grouped by the database: a store of many
    // one-answer rounds sends a few hundred rows, not one per round. Rounds ending at the same
    // time come in id order, so the last one read is the latest.
    QSqlQuery q = Select(QStringLiteral(
        "SELECT r.book, r.unit, r.activity, r.last_at, r.answered, r.firsts, r.word_count"
        " FROM study_round r JOIN (SELECT book, unit, activity, MAX(last_at) AS last_at"
        " FROM study_round GROUP BY book, unit, activity) m"
        " ON m.book = r.book AND m.unit = r.unit AND m.activity = r.activity"
        " AND m.last_at = r.last_at ORDER BY r.book, r.unit, r.id"));
    while (q.next()) {
        UnitProgress& u = byUnit[{q.value(0).toInt(), q.value(1).toInt()}];
        u.book = q.value(0).toInt();
        u.unit = q.value(1).toInt();
        const auto activity = ActivityFromCode(q.value(2).toString());
        const QString at = q.value(3).toString();
        const int answered = q.value(4).toInt();
        const double share = answered > 0 ? double(q.value(5).toInt()) / answered : 0.0;
        QString& last = latest[{u.book, u.unit}];
        if (at > last) last = at;
        if (activity == Activity::UnitTest) {
            u.latestTest = share;
        } else if (activity == Activity::Dictation) {
            u.latestDictation = share;
        } else if (activity == Activity::Game) {
            u.gameWords = q.value(6).toInt();
        }
    }
    q = Select(QStringLiteral("SELECT book, unit, MAX(CASE WHEN answered > 0 THEN"
                              " CAST(firsts AS REAL) / answered ELSE 0 END) FROM study_round"
                              " WHERE activity = ? GROUP BY book, unit"),
               {ActivityCode(Activity::UnitTest)});
    while (q.next()) {
        auto it = byUnit.find({q.value(0).toInt(), q.value(1).toInt()});
        if (it != byUnit.end()) it->second.bestTest = q.value(2).toDouble();
    }
    q.exec(QStringLiteral("SELECT r.book, r.unit, COUNT(DISTINCT a.english) FROM answer a"
                          " JOIN study_round r ON r.id = a.round_id WHERE a.familiar = 1"
                          " GROUP BY r.book, r.unit"));
    while (q.next()) {
        auto it = byUnit.find({q.value(0).toInt(), q.value(1).toInt()});
        if (it != byUnit.end()) it->second.familiarWords = q.value(2).toInt();
    }
    for (auto& [key, u] : byUnit) {
        u.lastStudied = TimeFromText(latest[key]);
        units.push_back(u);
    }
    return units;
}

std::vector<RoundShare> ProgressStore::History(int book, int unit) const {
    std::vector<RoundShare> points;
    if (!open_) return points;
    QSqlQuery q = Select(QStringLiteral("SELECT activity, last_at, answered, firsts FROM study_round"
                                        " WHERE book = ? AND unit = ? AND activity IN (?, ?)"
                                        " ORDER BY last_at, id"),
                         {book, unit, ActivityCode(Activity::UnitTest),
                          ActivityCode(Activity::Dictation)});
    while (q.next()) {
        RoundShare p;
        p.activity = ActivityFromCode(q.value(0).toString()).value_or(Activity::UnitTest);
        p.time = TimeFromText(q.value(1).toString());
        p.answered = q.value(2).toInt();
        p.share = p.answered > 0 ? double(q.value(3).toInt()) / p.answered : 0.0;
        points.push_back(p);
    }
    return points;
}

std::vector<PractiseWord> ProgressStore::WordsToPractise(int book, int unit) const {
    std::vector<PractiseWord> words;
    if (!open_) return words;
    // A word's latest answer is its highest id: ids grow with every answer written.
    QSqlQuery q = Select(
        QStringLiteral(
            "SELECT a.english, a.chinese, a.outcome FROM answer a JOIN"
            " (SELECT b.english AS english, MAX(b.id) AS last_id FROM answer b"
            "  JOIN study_round r ON r.id = b.round_id WHERE r.book = ? AND r.unit = ?"
            "  GROUP BY b.english) l ON l.last_id = a.id"
            " WHERE a.outcome IN (?, ?, ?) ORDER BY a.english"),
        {book, unit, OutcomeCode(Outcome::Wrong), OutcomeCode(Outcome::NotKnown),
         OutcomeCode(Outcome::Missed)});
    while (q.next())
        words.push_back({q.value(0).toString(), q.value(1).toString(),
                         OutcomeFromCode(q.value(2).toString()).value_or(Outcome::Wrong)});
    return words;
}

std::vector<AnswerRow> ProgressStore::Answers() const {
    std::vector<AnswerRow> rows;
    if (!open_) return rows;
    QSqlQuery q = Select(QStringLiteral(
        "SELECT a.answered_at, r.book, r.unit, r.activity, a.section, a.english, a.chinese,"
        " a.outcome, a.seconds_left, a.familiar FROM answer a"
        " JOIN study_round r ON r.id = a.round_id ORDER BY a.answered_at, a.id"));
    while (q.next()) {
        AnswerRow row;
        // By the text's fixed places: QDateTime::fromString costs microseconds a row.
        const std::optional<qint64> at = UtcMSecsFromText(q.value(0).toString());
        row.time = at ? QDateTime::fromMSecsSinceEpoch(*at, Qt::UTC) : QDateTime();
        row.book = q.value(1).toInt();
        row.unit = q.value(2).toInt();
        row.activity = ActivityFromCode(q.value(3).toString()).value_or(Activity::UnitTest);
        row.answer.time = row.time;
        row.answer.section = q.value(4).toInt();
        row.answer.english = q.value(5).toString();
        row.answer.chinese = q.value(6).toString();
        row.answer.outcome = OutcomeFromCode(q.value(7).toString()).value_or(Outcome::Wrong);
        if (!q.value(8).isNull()) row.answer.secondsLeft = q.value(8).toInt();
        row.answer.familiar = q.value(9).toInt() != 0;
        rows.push_back(row);
    }
    return rows;
}

std::vector<WordAnswer> ProgressStore::WordAnswers(const QString& learner, qint64 afterId) const {
    std::vector<WordAnswer> rows;
    if (!open_ || (!learner.isEmpty() && learner != FirstLearnerName())) return rows;
    QSqlQuery q = Select(QStringLiteral(
        "SELECT a.id, a.answered_at, a.english, a.outcome, a.chinese, r.book, r.unit, a.section"
        " FROM answer a JOIN study_round r ON r.id = a.round_id WHERE a.id > ?"
        " ORDER BY a.answered_at, a.id"), {afterId});
    // Eight outcome codes: each read once, not per row.
    QString lastCode;
    Outcome lastOutcome = Outcome::Wrong;
    const QString who = FirstLearnerName();
    qint64 lastAt = 0;
    while (q.next()) {
        // A time the program did not write takes the one before it: the answer still counts.
        lastAt = UtcMSecsFromText(q.value(1).toString()).value_or(lastAt);
        const QString code = q.value(3).toString();
        if (code != lastCode) {
            lastCode = code;
            lastOutcome = OutcomeFromCode(code).value_or(Outcome::Wrong);
        }
        rows.push_back({q.value(0).toLongLong(), who, q.value(2).toString(), q.value(4).toString(),
                        lastAt, lastOutcome, q.value(5).toInt(), q.value(6).toInt(),
                        q.value(7).toInt()});
    }
    return rows;
}

qint64 ProgressStore::WordAnswerCount(const QString& learner) const {
    if (!learner.isEmpty() && learner != FirstLearnerName()) return 0;
    return AnswerCount();
}

qint64 ProgressStore::AnswerCount() const {
    if (!open_) return 0;
    QSqlQuery q(db());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM answer")) || !q.next()) return 0;
    return q.value(0).toLongLong();
}

}  // namespace ws
