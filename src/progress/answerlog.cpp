// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/answerlog.h"

#include "progress/answerrow.h"
#include "progress/answeruid.h"
#include "progress/storesql.h"
#include "progress/timetext.h"

#include <QCoreApplication>
#include <QSqlError>

namespace ws {

namespace {

// Rounds carry their counts, so the report reads one row per round, not every answer.
// `firsts`: right in the unit test, right at the first try in dictation, solved without
// the hint in the game.
bool CountsAsFirst(Outcome o) {
    return o == Outcome::Right || o == Outcome::RightFirst || o == Outcome::Solved;
}

}  // namespace

AnswerLog::AnswerLog(StoreSql& sql, const LearnerList& learners) : sql_(sql), learners_(learners) {}

AnswerLog::~AnswerLog() { Release(); }

void AnswerLog::Release() {
    insertRound_.reset();
    insertAnswer_.reset();
    updateRound_.reset();
    findUid_.reset();
}

bool AnswerLog::Prepare() {
    const QSqlDatabase d = sql_.db();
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
        return sql_.Fail(QCoreApplication::translate("progress", "cannot prepare the statements"));
    return true;
}

bool AnswerLog::Record(ProgressRound& round, const Answer& answer) {
    if (!sql_.IsOpen() || !insertRound_) return false;
    QSqlDatabase d = sql_.db();
    // The write lock first: a deferred transaction that reads the uid and then writes fails
    // at once, without the busy wait, when another connection (the class queue's sending
    // thread, a second program) committed in between.
    if (QSqlQuery begin(d); !begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return sql_.Fail(QCoreApplication::translate("progress", "cannot begin"), &begin);
    const QString at = StoreTimeText(answer.time);
    const QString uid = answer.uid.isEmpty() ? NewAnswerUid(answer.time) : answer.uid;
    auto failed = [&](QSqlQuery* q) {
        sql_.Fail(QCoreApplication::translate("progress", "cannot record"), q);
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
        q.addBindValue(learners_.Id(round.key.learner));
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
        sql_.Fail(QCoreApplication::translate("progress", "cannot commit"), d.lastError());
        d.rollback();
        return false;
    }
    round.id = id;
    return true;
}

std::vector<AnswerRow> AnswerLog::Answers() const {
    std::vector<AnswerRow> rows;
    if (!sql_.IsOpen()) return rows;
    QSqlQuery q = sql_.Select(QStringLiteral("SELECT r.book, r.unit, r.activity, r.pack,"
                                             " r.learner_id, %1 FROM answer a"
                                             " JOIN study_round r ON r.id = a.round_id"
                                             " ORDER BY a.answered_at, a.id")
                                  .arg(AnswerColumns()));
    while (q.next()) {
        AnswerRow row;
        row.book = q.value(0).toInt();
        row.unit = q.value(1).toInt();
        row.activity = ActivityFromCode(q.value(2).toString()).value_or(Activity::UnitTest);
        row.pack = q.value(3).toString();
        row.learner = q.value(4).toLongLong();
        row.answer = AnswerFromRow(q, 5);
        row.time = row.answer.time;
        rows.push_back(row);
    }
    return rows;
}

qint64 AnswerLog::AnswerCount() const {
    if (!sql_.IsOpen()) return 0;
    QSqlQuery q = sql_.Select(QStringLiteral("SELECT COUNT(*) FROM answer"));
    return q.next() ? q.value(0).toLongLong() : 0;
}

bool AnswerLog::RenamePack(const QString& from, const QString& to) {
    return sql_.IsOpen() &&
           sql_.Run(QStringLiteral("UPDATE study_round SET pack = ? WHERE pack = ?"), {to, from});
}

bool AnswerLog::Forget(qint64 learner) {
    return sql_.Run(QStringLiteral("DELETE FROM answer WHERE round_id IN"
                                   " (SELECT id FROM study_round WHERE learner_id = ?)"),
                    {learner}) &&
           sql_.Run(QStringLiteral("DELETE FROM study_round WHERE learner_id = ?"), {learner});
}

}  // namespace ws
