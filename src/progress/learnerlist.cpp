// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/learnerlist.h"

#include "progress/learnername.h"
#include "progress/storesql.h"
#include "progress/timetext.h"

#include <QCoreApplication>
#include <QDateTime>

namespace ws {

// Reads and edits the learner table through a StoreSql held by reference, and keeps the lowest
// learner id in first_ to stand for id 0. ReadFirst has to run once the store is open, since Id
// maps 0 to first_ and AnswerCount depends on that mapping. Add and Rename put the typed name into
// its kept form and compare it with the whole list before they write. Remove runs the registered
// records' Forget and the learner's own delete in one transaction, then refreshes first_ and tells
// the listeners.
bool LearnerList::ReadFirst() {
    QSqlQuery q = sql_.Select(QStringLiteral("SELECT MIN(id) FROM learner"));
    // MIN over an empty table still returns one row, holding NULL, so the null check is what finds
    // a store without learners.
    if (!q.next() || q.value(0).isNull())
        return sql_.Fail(QCoreApplication::translate("progress", "no learner"), &q);
    first_ = q.value(0).toLongLong();
    return true;
}

std::vector<Learner> LearnerList::All() const {
    std::vector<Learner> learners;
    if (!sql_.IsOpen()) return learners;
    QSqlQuery q = sql_.Select(QStringLiteral("SELECT id, name FROM learner ORDER BY id"));
    while (q.next()) learners.push_back({q.value(0).toLongLong(), q.value(1).toString()});
    return learners;
}

std::optional<qint64> LearnerList::LastChosen() const {
    if (!sql_.IsOpen()) return std::nullopt;
    // Equal times go to the larger id. A learner never chosen has NULL and is left out, so a store
    // where nobody was chosen gives no row.
    QSqlQuery q = sql_.Select(QStringLiteral("SELECT id FROM learner WHERE chosen_at IS NOT NULL"
                                             " ORDER BY chosen_at DESC, id DESC"));
    if (!q.next()) return std::nullopt;
    return q.value(0).toLongLong();
}

qint64 LearnerList::AnswerCount(qint64 learner) const {
    QSqlQuery q = sql_.Select(QStringLiteral("SELECT COUNT(*) FROM answer a JOIN study_round r"
                                             " ON r.id = a.round_id WHERE r.learner_id = ?"),
                              {Id(learner)});
    return q.next() ? q.value(0).toLongLong() : 0;
}

bool LearnerList::MarkChosen(qint64 learner) {
    return sql_.IsOpen() &&
           sql_.Run(QStringLiteral("UPDATE learner SET chosen_at = ? WHERE id = ?"),
                    {StoreTimeText(QDateTime::currentDateTimeUtc()), learner});
}

LearnerEdit LearnerList::Add(const QString& typed, qint64* id) {
    const auto name = LearnerName(typed);
    if (!name) return LearnerEdit::BadName;
    if (!sql_.IsOpen()) return LearnerEdit::Failed;
    for (const Learner& l : All())
        if (l.name == *name) return LearnerEdit::NameTaken;
    QSqlQuery q(sql_.db());
    q.prepare(QStringLiteral("INSERT INTO learner (name) VALUES (?)"));
    q.addBindValue(*name);
    if (!q.exec()) {
        sql_.Fail(QCoreApplication::translate("progress", "cannot add a learner"), &q);
        return LearnerEdit::Failed;
    }
    if (id) *id = q.lastInsertId().toLongLong();
    return LearnerEdit::Done;
}

LearnerEdit LearnerList::Rename(qint64 learner, const QString& typed) {
    const auto name = LearnerName(typed);
    if (!name) return LearnerEdit::BadName;
    if (!sql_.IsOpen()) return LearnerEdit::Failed;
    // The learner's own row is passed over, so renaming someone to the name they already have
    // succeeds.
    for (const Learner& l : All())
        if (l.name == *name && l.id != learner) return LearnerEdit::NameTaken;
    return sql_.Run(QStringLiteral("UPDATE learner SET name = ? WHERE id = ?"), {*name, learner})
               ? LearnerEdit::Done
               : LearnerEdit::Failed;
}

LearnerEdit LearnerList::Remove(qint64 learner) {
    if (!sql_.IsOpen()) return LearnerEdit::Failed;
    if (All().size() <= 1) return LearnerEdit::LastLearner;
    if (!sql_.Begin()) return LearnerEdit::Failed;
    bool ok = true;
    // Once one Forget fails, the ones after it are not called, and the rollback below undoes what
    // the earlier ones deleted.
    for (LearnerRecords* records : records_) ok = ok && records->Forget(learner);
    ok = ok && sql_.Run(QStringLiteral("DELETE FROM learner WHERE id = ?"), {learner});
    if (!ok) {
        sql_.db().rollback();
        return LearnerEdit::Failed;
    }
    if (!sql_.Commit()) return LearnerEdit::Failed;
    // Taken before ReadFirst changes first_. With learners 1, 2 and 3, removing 1 makes first_ 2,
    // and the listeners run after that, so Id(0) already gives 2 when they ask.
    const bool wasFirst = learner == first_;
    if (wasFirst) ReadFirst();
    for (const auto& removed : removed_) removed(learner, wasFirst);
    return LearnerEdit::Done;
}

}  // namespace ws
