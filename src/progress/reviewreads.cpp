// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/reviewreads.h"

#include "progress/learnerlist.h"
#include "progress/storesql.h"
#include "progress/timetext.h"

#include <QHash>
#include <QSqlError>

namespace ws {

namespace {

// The rows, column 0 the answer's time and column 2 its outcome code: a row whose time
// cannot be read is passed over; eight codes, so each is looked up once, not per row.
template <typename MakeRow, typename Sink>
void EachHistoryRow(QSqlQuery& q, MakeRow makeRow, Sink sink) {
    // Only the previous row's code is remembered, so there is one lookup per run of equal codes:
    // right, right, wrong, right makes three.
    QString lastCode;
    Outcome lastOutcome = Outcome::Wrong;
    while (q.next()) {
        const std::optional<qint64> at = UtcMSecsFromText(q.value(0).toString());
        if (!at) continue;
        const QString code = q.value(2).toString();
        if (code != lastCode) {
            lastCode = code;
            // A code that OutcomeFromCode does not know counts as Wrong; the row is kept, unlike
            // one with an unreadable time.
            lastOutcome = OutcomeFromCode(code).value_or(Outcome::Wrong);
        }
        sink(makeRow(*at, lastOutcome));
    }
}

// Keeps the query's row order, so "oldest first" rests on each caller's ORDER BY. A query with no
// rows gives an empty vector.
template <typename MakeRow>
std::vector<WordAnswer> HistoryRows(QSqlQuery& q, MakeRow makeRow) {
    std::vector<WordAnswer> rows;
    EachHistoryRow(q, makeRow, [&rows](WordAnswer&& a) { rows.push_back(std::move(a)); });
    return rows;
}

}  // namespace

// `where` is pasted between the joins and ORDER BY, so it must start with a space, and its
// question marks must match `values` in order. Answers with the same time are ordered by id, which
// keeps the result stable.
std::vector<WordAnswer> ReviewReads::Read(const QString& where, const QVariantList& values) const {
    if (!sql_.IsOpen()) return {};
    QSqlQuery q = sql_.Select(QStringLiteral("SELECT a.answered_at, a.english, a.outcome, a.uid,"
                                             " r.learner_id, l.name, a.id, a.chinese, r.pack,"
                                             " r.book, r.unit, a.section FROM answer a"
                                             " JOIN study_round r ON r.id = a.round_id"
                                             " JOIN learner l ON l.id = r.learner_id") +
                                  where + QStringLiteral(" ORDER BY a.answered_at, a.id"),
                              values);
    // The initialisers follow WordAnswer's field order, not the SELECT's, so a change to either
    // list must be carried through these indexes. Columns 0 and 2 must stay the time and the
    // outcome, because EachHistoryRow reads them by position.
    return HistoryRows(q, [&q](qint64 at, Outcome outcome) {
        return WordAnswer{q.value(5).toString(), q.value(1).toString(), at, outcome,
                          q.value(4).toLongLong(), q.value(3).toString(), q.value(6).toLongLong(),
                          q.value(7).toString(), q.value(8).toString(), q.value(9).toInt(),
                          q.value(10).toInt(), q.value(11).toInt()};
    });
}

std::vector<WordAnswer> ReviewReads::WordHistory(qint64 learner, const QString& english) const {
    return Read(QStringLiteral(" WHERE r.learner_id = ? AND a.english = ?"),
                {learners_.Id(learner), english.trimmed()});
}

// `afterId` is compared with the answer's id while the rows are sorted by time. An answer with id
// 8 timed before id 7 is still returned for `afterId` 7, and the last element need not carry the
// highest id.
std::vector<WordAnswer> ReviewReads::LearnerHistory(qint64 learner, qint64 afterId) const {
    if (!sql_.IsOpen()) return {};
    const qint64 id = learners_.Id(learner);
    QSqlQuery name = sql_.Select(QStringLiteral("SELECT name FROM learner WHERE id = ?"), {id});
    if (!name.next()) return {};
    const QString learnerName = name.value(0).toString();
    // A cold read is ~20,000 rows, and Qt SQL makes a QVariant of every column of every row:
    // only what the scheduler groups and plans by is read, the name once, the uid not at all.
    QSqlQuery q = sql_.Select(QStringLiteral("SELECT a.answered_at, a.english, a.outcome, a.id,"
                                             " a.chinese, r.pack, r.book, r.unit, a.section"
                                             " FROM study_round r JOIN answer a ON a.round_id = r.id"
                                             " WHERE r.learner_id = ? AND a.id > ?"
                                             " ORDER BY a.answered_at, a.id"),
                              {id, afterId});
    // Column 3 is the answer's id here, where Read has the uid.
    return HistoryRows(q, [&](qint64 at, Outcome outcome) {
        return WordAnswer{learnerName, q.value(1).toString(), at, outcome, id, QString(),
                          q.value(3).toLongLong(), q.value(4).toString(), q.value(5).toString(),
                          q.value(6).toInt(), q.value(7).toInt(), q.value(8).toInt()};
    });
}

qint64 ReviewReads::LearnerAnswerCount(qint64 learner) const { return learners_.AnswerCount(learner); }

qint64 ReviewReads::LearnerLastAnswerId(qint64 learner) const {
    QSqlQuery q = sql_.Select(QStringLiteral("SELECT MAX(a.id) FROM answer a JOIN study_round r"
                                             " ON r.id = a.round_id WHERE r.learner_id = ?"),
                              {learners_.Id(learner)});
    // MAX over no rows still returns one row holding NULL, which toLongLong turns into 0; the
    // other branch covers a query that gave no row.
    return q.next() ? q.value(0).toLongLong() : 0;
}

// `visit` runs during the read, so a false result may come after some answers were already handed
// over; a caller must not take its partial fold as complete.
bool ReviewReads::EachWordAnswer(const std::function<void(const WordAnswer&)>& visit) const {
    if (!sql_.IsOpen()) return false;
    QSqlQuery q = sql_.Select(QStringLiteral("SELECT a.answered_at, a.english, a.outcome,"
                                             " r.learner_id, l.name, a.id, a.chinese, r.pack,"
                                             " r.book, r.unit, a.section FROM answer a"
                                             " JOIN study_round r ON r.id = a.round_id"
                                             " JOIN learner l ON l.id = r.learner_id"
                                             " ORDER BY a.answered_at, a.id"));
    // Catches a statement that never ran; an error while stepping through rows shows only after
    // the loop.
    if (!q.isActive()) return false;
    // The learners are few: each name is one shared string, not a copy per row.
    QHash<qint64, QString> names;
    EachHistoryRow(
        q,
        [&](qint64 at, Outcome outcome) {
            const qint64 learner = q.value(3).toLongLong();
            auto name = names.constFind(learner);
            // The iterator is used at once, before another insert could invalidate it.
            if (name == names.cend()) name = names.insert(learner, q.value(4).toString());
            return WordAnswer{*name, q.value(1).toString(), at, outcome, learner, QString(),
                              q.value(5).toLongLong(), q.value(6).toString(), q.value(7).toString(),
                              q.value(8).toInt(), q.value(9).toInt(), q.value(10).toInt()};
        },
        visit);
    // next() returns false both at the end and on an error, so the last error tells a full read
    // from one cut short.
    return q.lastError().type() == QSqlError::NoError;
}

// Matches the learner's name exactly, not the id; an empty name adds no WHERE clause.
std::vector<WordAnswer> ReviewReads::WordAnswers(const QString& learner) const {
    if (learner.isEmpty()) return Read({}, {});
    return Read(QStringLiteral(" WHERE l.name = ?"), {learner});
}

}  // namespace ws
