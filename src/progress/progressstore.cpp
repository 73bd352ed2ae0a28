// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/progressstore.h"

#include "progress/answeruid.h"
#include "progress/timetext.h"
#include "platform/dataplaces.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <map>
#include <tuple>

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
// A null QString binds as NULL, which the text columns refuse (a word of a teacher's pack
// may have no Chinese meaning) and no pack matches.
QString TextValue(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

bool CountsAsFirst(Outcome o) {
    return o == Outcome::Right || o == Outcome::RightFirst || o == Outcome::Solved;
}

// The history reads' rows, column 0 the answer's time and column 2 its outcome code: a row
// whose time cannot be read is passed over; eight codes, so each is looked up once, not per row.
template <typename MakeRow, typename Sink>
void EachHistoryRow(QSqlQuery& q, MakeRow makeRow, Sink sink) {
    QString lastCode;
    Outcome lastOutcome = Outcome::Wrong;
    while (q.next()) {
        const std::optional<qint64> at = UtcMSecsFromText(q.value(0).toString());
        if (!at) continue;
        const QString code = q.value(2).toString();
        if (code != lastCode) {
            lastCode = code;
            lastOutcome = OutcomeFromCode(code).value_or(Outcome::Wrong);
        }
        sink(makeRow(*at, lastOutcome));
    }
}

template <typename MakeRow>
std::vector<WordAnswer> HistoryRows(QSqlQuery& q, MakeRow makeRow) {
    std::vector<WordAnswer> rows;
    EachHistoryRow(q, makeRow, [&rows](WordAnswer&& a) { rows.push_back(std::move(a)); });
    return rows;
}

}  // namespace

ProgressStore::ProgressStore(QString path, QString packAtUpgrade)
    : ProgressStore(StoreTarget{StoreDriver::SQLite, std::move(path), {}},
                    std::move(packAtUpgrade)) {}

ProgressStore::ProgressStore(StoreTarget target, QString packAtUpgrade)
    : connection_(std::move(target)), packAtUpgrade_(std::move(packAtUpgrade)) {}

ProgressStore::~ProgressStore() {
    insertRound_.reset();
    insertAnswer_.reset();
    updateRound_.reset();
    findUid_.reset();
}

QString ProgressStore::DefaultPath() {
    return places::UserDataRoot() + QStringLiteral("/wordstudy/progress.sqlite");
}

bool ProgressStore::Fail(const QString& what, const QSqlQuery* query) {
    if (!query) return connection_.Fail(what);
    const QSqlError e = query->lastError();
    return connection_.Fail(what, &e);
}

bool ProgressStore::Open() {
    if (IsOpen()) return true;
    if (!connection_.Open(packAtUpgrade_)) return false;
    if (!Prepare()) {
        insertRound_.reset();
        insertAnswer_.reset();
        updateRound_.reset();
        findUid_.reset();
        connection_.Close();
        return false;
    }
    return true;
}

bool ProgressStore::OpenReadOnly() {
    if (IsOpen()) return true;
    if (!connection_.OpenReadOnly()) return false;
    QSqlQuery q = Select(QStringLiteral("SELECT MIN(id) FROM learner"));
    if (!q.next() || q.value(0).isNull()) {
        Fail(QCoreApplication::translate("progress", "no learner"), &q);
        connection_.Close();
        return false;
    }
    firstLearner_ = q.value(0).toLongLong();
    return true;
}

bool ProgressStore::Prepare() {
    const QSqlDatabase d = connection_.db();
    insertRound_ = std::make_unique<QSqlQuery>(d);
    insertAnswer_ = std::make_unique<QSqlQuery>(d);
    updateRound_ = std::make_unique<QSqlQuery>(d);
    findUid_ = std::make_unique<QSqlQuery>(d);
    if (!insertRound_->prepare(QStringLiteral(
            "INSERT INTO study_round (activity, book, unit, word_count, started_at, last_at,"
            " answered, firsts, learner_id, pack) VALUES (?, ?, ?, ?, ?, ?, 0, 0, ?, ?)")) ||
        !insertAnswer_->prepare(QStringLiteral(
            "INSERT INTO answer (round_id, answered_at, section, english, chinese, outcome,"
            " seconds_left, familiar, uid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")) ||
        !updateRound_->prepare(QStringLiteral(
            "UPDATE study_round SET last_at = ?, answered = answered + 1,"
            " firsts = firsts + ? WHERE id = ?")) ||
        !findUid_->prepare(QStringLiteral("SELECT round_id FROM answer WHERE uid = ?")))
        return Fail(QCoreApplication::translate("progress", "cannot prepare the statements"));
    QSqlQuery q(d);
    if (!q.exec(QStringLiteral("SELECT MIN(id) FROM learner")) || !q.next() ||
        q.value(0).isNull())
        return Fail(QCoreApplication::translate("progress", "no learner"), &q);
    firstLearner_ = q.value(0).toLongLong();
    return true;
}

bool ProgressStore::Record(ProgressRound& round, const Answer& answer) {
    if (!IsOpen()) return false;
    QSqlDatabase d = connection_.db();
    // The write lock first: a deferred transaction that reads the uid and then writes fails
    // at once, without the busy wait, when another connection (the class queue's sending
    // thread, a second program) committed in between.
    if (QSqlQuery begin(d); !begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        const QSqlError e = begin.lastError();
        return connection_.Fail(QCoreApplication::translate("progress", "cannot begin"), &e);
    }
    const QString at = TimeText(answer.time);
    const QString uid = answer.uid.isEmpty() ? NewAnswerUid(answer.time) : answer.uid;
    auto failed = [&](QSqlQuery* q) {
        Fail(QCoreApplication::translate("progress", "cannot record"), q);
        d.rollback();
        return false;
    };
    // The first statement writes: a read first would pin a snapshot that another
    // connection's commit (the class queue's sender) makes stale, and SQLite refuses to
    // upgrade it to a write without waiting.
    std::optional<qint64> id = round.id;
    if (!id) {
        QSqlQuery& q = *insertRound_;
        q.addBindValue(ActivityCode(round.key.activity));
        q.addBindValue(round.key.book);
        q.addBindValue(round.key.unit);
        q.addBindValue(round.key.wordCount);
        q.addBindValue(at);
        q.addBindValue(at);
        q.addBindValue(LearnerId(round.key.learner));
        q.addBindValue(TextValue(round.key.pack));
        if (!q.exec()) return failed(&q);
        id = q.lastInsertId().toLongLong();
    }
    QSqlQuery& u = *updateRound_;
    u.addBindValue(at);
    u.addBindValue(CountsAsFirst(answer.outcome) ? 1 : 0);
    u.addBindValue(*id);
    if (!u.exec()) return failed(&u);
    // A second write of one answer (its first commit's outcome unknown) keeps the first.
    QSqlQuery& f = *findUid_;
    f.addBindValue(uid);
    if (!f.exec()) return failed(&f);
    if (f.next()) {
        const qint64 kept = f.value(0).toLongLong();
        f.finish();
        d.rollback();
        round.id = kept;
        return true;
    }
    f.finish();
    QSqlQuery& a = *insertAnswer_;
    a.addBindValue(*id);
    a.addBindValue(at);
    a.addBindValue(answer.section);
    a.addBindValue(TextValue(answer.english));
    a.addBindValue(TextValue(answer.chinese));
    a.addBindValue(OutcomeCode(answer.outcome));
    a.addBindValue(answer.secondsLeft ? QVariant(*answer.secondsLeft)
                                      : QVariant(QMetaType::fromType<int>()));
    a.addBindValue(answer.familiar ? 1 : 0);
    a.addBindValue(uid);
    if (!a.exec()) return failed(&a);
    if (!d.commit()) {
        const QSqlError e = d.lastError();
        connection_.Fail(QCoreApplication::translate("progress", "cannot commit"), &e);
        d.rollback();
        return false;
    }
    round.id = id;
    return true;
}

QSqlQuery ProgressStore::Select(const QString& sql, const QVariantList& values) const {
    QSqlQuery q(connection_.db());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    q.exec();
    return q;
}

bool ProgressStore::RenamePack(const QString& from, const QString& to) {
    return IsOpen() && Run(QStringLiteral("UPDATE study_round SET pack = ? WHERE pack = ?"), {to, from});
}

bool ProgressStore::Run(const QString& sql, const QVariantList& values) {
    QSqlQuery q(connection_.db());
    if (!q.prepare(sql)) return Fail(sql, &q);
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) return Fail(sql, &q);
    return true;
}

std::vector<UnitProgress> ProgressStore::Units(qint64 learner) const {
    std::vector<UnitProgress> units;
    if (!IsOpen()) return units;
    using Key = std::tuple<QString, int, int>;
    std::map<Key, UnitProgress> byUnit;
    // ISO 8601 in UTC sorts as text: only each unit's latest time is parsed.
    std::map<Key, QString> latest;
    // Each unit's latest round of each activity, grouped by the database (from the index
    // study_round_latest): a store of many one-answer rounds sends a few hundred rows, not one
    // per round. Rounds ending at the same time come in id order, so the last read is the latest.
    QSqlQuery q = Select(
        QStringLiteral("SELECT r.pack, r.book, r.unit, r.activity, r.last_at, r.answered,"
                       " r.firsts, r.word_count FROM study_round r JOIN"
                       " (SELECT pack, book, unit, activity, MAX(last_at) AS last_at"
                       " FROM study_round WHERE learner_id = ? GROUP BY pack, book, unit, activity) m"
                       " ON m.pack = r.pack AND m.book = r.book AND m.unit = r.unit"
                       " AND m.activity = r.activity AND m.last_at = r.last_at"
                       " WHERE r.learner_id = ? ORDER BY r.pack, r.book, r.unit, r.id"),
        {LearnerId(learner), LearnerId(learner)});
    while (q.next()) {
        const Key key{q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt()};
        UnitProgress& u = byUnit[key];
        u.pack = std::get<0>(key);
        u.book = std::get<1>(key);
        u.unit = std::get<2>(key);
        const auto activity = ActivityFromCode(q.value(3).toString());
        const QString at = q.value(4).toString();
        const int answered = q.value(5).toInt();
        const double share = answered > 0 ? double(q.value(6).toInt()) / answered : 0.0;
        QString& last = latest[key];
        if (at > last) last = at;
        if (activity == Activity::UnitTest) {
            u.latestTest = share;
        } else if (activity == Activity::Dictation) {
            u.latestDictation = share;
            u.dictationAnswered = answered;
            u.dictationWords = q.value(7).toInt();
        } else if (activity == Activity::Game) {
            u.gameWords = q.value(7).toInt();
        }
    }
    q = Select(QStringLiteral("SELECT pack, book, unit, MAX(CASE WHEN answered > 0 THEN"
                              " CAST(firsts AS REAL) / answered ELSE 0 END) FROM study_round"
                              " WHERE learner_id = ? AND activity = ? GROUP BY pack, book, unit"),
               {LearnerId(learner), ActivityCode(Activity::UnitTest)});
    while (q.next()) {
        auto it = byUnit.find({q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt()});
        if (it != byUnit.end()) it->second.bestTest = q.value(3).toDouble();
    }
    q = Select(QStringLiteral("SELECT r.pack, r.book, r.unit, COUNT(DISTINCT a.english)"
                              " FROM answer a JOIN study_round r ON r.id = a.round_id"
                              " WHERE a.familiar = 1 AND r.learner_id = ?"
                              " GROUP BY r.pack, r.book, r.unit"),
               {LearnerId(learner)});
    while (q.next()) {
        auto it = byUnit.find({q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt()});
        if (it != byUnit.end()) it->second.familiarWords = q.value(3).toInt();
    }
    // The sample pack first, then the own packs by name: its key is the empty one.
    for (auto& [key, u] : byUnit) {
        u.lastStudied = TimeFromText(latest[key]);
        units.push_back(u);
    }
    return units;
}

std::vector<RoundShare> ProgressStore::History(int book, int unit, const QString& pack,
                                               qint64 learner) const {
    std::vector<RoundShare> points;
    if (!IsOpen()) return points;
    QSqlQuery q = Select(QStringLiteral("SELECT activity, last_at, answered, firsts FROM study_round"
                                        " WHERE learner_id = ? AND pack = ? AND book = ?"
                                        " AND unit = ? AND activity IN (?, ?)"
                                        " ORDER BY last_at, id"),
                         {LearnerId(learner), TextValue(pack), book, unit, ActivityCode(Activity::UnitTest),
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

std::vector<PractiseWord> ProgressStore::WordsToPractise(int book, int unit, const QString& pack,
                                                         qint64 learner) const {
    std::vector<PractiseWord> words;
    if (!IsOpen()) return words;
    // A word's latest answer is its highest id: ids grow with every answer written.
    QSqlQuery q = Select(
        QStringLiteral(
            "SELECT a.english, a.chinese, a.outcome FROM answer a JOIN"
            " (SELECT b.english AS english, MAX(b.id) AS last_id FROM answer b"
            "  JOIN study_round r ON r.id = b.round_id WHERE r.learner_id = ? AND r.pack = ?"
            "  AND r.book = ? AND r.unit = ? GROUP BY b.english) l ON l.last_id = a.id"
            " WHERE a.outcome IN (?, ?, ?) ORDER BY a.english"),
        {LearnerId(learner), TextValue(pack), book, unit, OutcomeCode(Outcome::Wrong),
         OutcomeCode(Outcome::NotKnown), OutcomeCode(Outcome::Missed)});
    while (q.next())
        words.push_back({q.value(0).toString(), q.value(1).toString(),
                         OutcomeFromCode(q.value(2).toString()).value_or(Outcome::Wrong)});
    return words;
}

std::vector<AnswerRow> ProgressStore::Answers() const {
    std::vector<AnswerRow> rows;
    if (!IsOpen()) return rows;
    QSqlQuery q = Select(QStringLiteral(
        "SELECT a.answered_at, r.book, r.unit, r.activity, a.section, a.english, a.chinese,"
        " a.outcome, a.seconds_left, a.familiar, a.uid, r.pack, r.learner_id FROM answer a"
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
        row.answer.uid = q.value(10).toString();
        row.pack = q.value(11).toString();
        row.learner = q.value(12).toLongLong();
        rows.push_back(row);
    }
    return rows;
}

qint64 ProgressStore::AnswerCount() const {
    if (!IsOpen()) return 0;
    QSqlQuery q = Select(QStringLiteral("SELECT COUNT(*) FROM answer"));
    return q.next() ? q.value(0).toLongLong() : 0;
}

std::vector<WordAnswer> ProgressStore::ReadHistory(const QString& where,
                                                   const QVariantList& values) const {
    if (!IsOpen()) return {};
    QSqlQuery q = Select(QStringLiteral("SELECT a.answered_at, a.english, a.outcome, a.uid,"
                                        " r.learner_id, l.name, a.id, a.chinese, r.pack, r.book,"
                                        " r.unit, a.section FROM answer a"
                                        " JOIN study_round r ON r.id = a.round_id"
                                        " JOIN learner l ON l.id = r.learner_id") +
                             where + QStringLiteral(" ORDER BY a.answered_at, a.id"),
                         values);
    return HistoryRows(q, [&q](qint64 at, Outcome outcome) {
        return WordAnswer{q.value(5).toString(), q.value(1).toString(), at, outcome,
                          q.value(4).toLongLong(), q.value(3).toString(), q.value(6).toLongLong(),
                          q.value(7).toString(), q.value(8).toString(), q.value(9).toInt(),
                          q.value(10).toInt(), q.value(11).toInt()};
    });
}

std::vector<WordAnswer> ProgressStore::WordHistory(qint64 learner, const QString& english) const {
    return ReadHistory(QStringLiteral(" WHERE r.learner_id = ? AND a.english = ?"),
                       {LearnerId(learner), english.trimmed()});
}

std::vector<WordAnswer> ProgressStore::LearnerHistory(qint64 learner, qint64 afterId) const {
    if (!IsOpen()) return {};
    const qint64 id = LearnerId(learner);
    QSqlQuery name = Select(QStringLiteral("SELECT name FROM learner WHERE id = ?"), {id});
    if (!name.next()) return {};
    const QString learnerName = name.value(0).toString();
    // A cold read is ~20,000 rows, and Qt SQL makes a QVariant of every column of every row:
    // only what the scheduler groups and plans by is read, the name once, the uid not at all.
    QSqlQuery q = Select(QStringLiteral("SELECT a.answered_at, a.english, a.outcome, a.id,"
                                        " a.chinese, r.pack, r.book, r.unit, a.section"
                                        " FROM study_round r JOIN answer a ON a.round_id = r.id"
                                        " WHERE r.learner_id = ? AND a.id > ?"
                                        " ORDER BY a.answered_at, a.id"),
                         {id, afterId});
    return HistoryRows(q, [&](qint64 at, Outcome outcome) {
        return WordAnswer{learnerName, q.value(1).toString(), at, outcome, id, QString(),
                          q.value(3).toLongLong(), q.value(4).toString(), q.value(5).toString(),
                          q.value(6).toInt(), q.value(7).toInt(), q.value(8).toInt()};
    });
}

qint64 ProgressStore::LearnerAnswerCount(qint64 learner) const {
    QSqlQuery q = Select(QStringLiteral("SELECT COUNT(*) FROM answer a JOIN study_round r"
                                        " ON r.id = a.round_id WHERE r.learner_id = ?"),
                         {LearnerId(learner)});
    return q.next() ? q.value(0).toLongLong() : 0;
}

bool ProgressStore::EachWordAnswer(const std::function<void(const WordAnswer&)>& visit) const {
    if (!IsOpen()) return false;
    QSqlQuery q = Select(QStringLiteral("SELECT a.answered_at, a.english, a.outcome, r.learner_id,"
                                        " l.name, a.id, a.chinese, r.pack, r.book, r.unit,"
                                        " a.section FROM answer a"
                                        " JOIN study_round r ON r.id = a.round_id"
                                        " JOIN learner l ON l.id = r.learner_id"
                                        " ORDER BY a.answered_at, a.id"));
    if (!q.isActive()) return false;
    // The learners are few: each name is one shared string, not a copy per row.
    QHash<qint64, QString> names;
    EachHistoryRow(
        q,
        [&](qint64 at, Outcome outcome) {
            const qint64 learner = q.value(3).toLongLong();
            auto name = names.constFind(learner);
            if (name == names.cend()) name = names.insert(learner, q.value(4).toString());
            return WordAnswer{*name, q.value(1).toString(), at, outcome, learner, QString(),
                              q.value(5).toLongLong(), q.value(6).toString(), q.value(7).toString(),
                              q.value(8).toInt(), q.value(9).toInt(), q.value(10).toInt()};
        },
        visit);
    return q.lastError().type() == QSqlError::NoError;
}

std::vector<WordAnswer> ProgressStore::WordAnswers(const QString& learner) const {
    if (learner.isEmpty()) return ReadHistory({}, {});
    return ReadHistory(QStringLiteral(" WHERE l.name = ?"), {learner});
}

}  // namespace ws
