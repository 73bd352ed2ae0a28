// SPDX-License-Identifier: GPL-3.0-or-later
// ProgressStore's learner table: who learns on this computer, and when each was chosen.
#include "progress/progressstore.h"

#include "progress/learnername.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace ws {

// Lists, adds, renames and removes learners with SQL on the progress store's connection, and keeps
// firstLearner_ at the lowest id. Learners is also the check behind the edits: adding and renaming
// search it for the same name, and removal counts it to refuse the last learner. The edits report
// their outcome as a LearnerEdit, with a bad name found before the store is touched. RemoveLearner
// deletes the dependent rows itself, so a new table with a learner's data needs a delete there
// too.
std::vector<Learner> ProgressStore::Learners() const {
    std::vector<Learner> learners;
    if (!IsOpen()) return learners;
    QSqlQuery q = Select(QStringLiteral("SELECT id, name FROM learner ORDER BY id"));
    while (q.next()) learners.push_back({q.value(0).toLongLong(), q.value(1).toString()});
    return learners;
}

qint64 ProgressStore::FirstLearner() const { return firstLearner_; }

std::optional<qint64> ProgressStore::LastChosenLearner() const {
    if (!IsOpen()) return std::nullopt;
    // The times are UTC text of one fixed width, so ordering them as text orders them by time.
    // Equal times go to the larger id.
    QSqlQuery q = Select(QStringLiteral("SELECT id FROM learner WHERE chosen_at IS NOT NULL"
                                        " ORDER BY chosen_at DESC, id DESC"));
    if (!q.next()) return std::nullopt;
    return q.value(0).toLongLong();
}

bool ProgressStore::MarkChosen(qint64 learner) {
    return IsOpen() &&
           Run(QStringLiteral("UPDATE learner SET chosen_at = ? WHERE id = ?"),
               {QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs), learner});
}

LearnerEdit ProgressStore::AddLearner(const QString& typed, qint64* id) {
    const auto name = LearnerName(typed);
    if (!name) return LearnerEdit::BadName;
    if (!IsOpen()) return LearnerEdit::Failed;
    // Names are compared in their kept form, so " Anna " typed beside an existing "Anna" counts as
    // taken.
    for (const Learner& l : Learners())
        if (l.name == *name) return LearnerEdit::NameTaken;
    QSqlQuery q(connection_.db());
    q.prepare(QStringLiteral("INSERT INTO learner (name) VALUES (?)"));
    q.addBindValue(*name);
    if (!q.exec()) {
        Fail(QCoreApplication::translate("progress", "cannot add a learner"), &q);
        return LearnerEdit::Failed;
    }
    if (id) *id = q.lastInsertId().toLongLong();
    return LearnerEdit::Done;
}

LearnerEdit ProgressStore::RenameLearner(qint64 learner, const QString& typed) {
    const auto name = LearnerName(typed);
    if (!name) return LearnerEdit::BadName;
    if (!IsOpen()) return LearnerEdit::Failed;
    for (const Learner& l : Learners())
        if (l.name == *name && l.id != learner) return LearnerEdit::NameTaken;
    return Run(QStringLiteral("UPDATE learner SET name = ? WHERE id = ?"), {*name, learner})
               ? LearnerEdit::Done
               : LearnerEdit::Failed;
}

LearnerEdit ProgressStore::RemoveLearner(qint64 learner) {
    if (!IsOpen()) return LearnerEdit::Failed;
    if (Learners().size() <= 1) return LearnerEdit::LastLearner;
    QSqlDatabase d = connection_.db();
    if (!d.transaction()) return LearnerEdit::Failed;
    // Answers are found through their rounds, so they must be deleted before study_round loses
    // those rows. The chain stops at the first failure, and the commit, as its last link, runs
    // only when every delete succeeded.
    const bool ok =
        Run(QStringLiteral("DELETE FROM word_memory WHERE learner_id = ?"), {learner}) &&
        Run(QStringLiteral("DELETE FROM word_memory_fold WHERE learner_id = ?"), {learner}) &&
        Run(QStringLiteral("DELETE FROM answer WHERE round_id IN"
                           " (SELECT id FROM study_round WHERE learner_id = ?)"),
            {learner}) &&
        Run(QStringLiteral("DELETE FROM study_round WHERE learner_id = ?"), {learner}) &&
        Run(QStringLiteral("DELETE FROM learner WHERE id = ?"), {learner}) && d.commit();
    if (!ok) {
        d.rollback();
        return LearnerEdit::Failed;
    }
    // Done only after the commit, so a rolled-back removal leaves firstLearner_ as it was.
    // Removing 1 from learners 1, 4 and 6 makes it 4.
    if (learner == firstLearner_) {
        QSqlQuery q = Select(QStringLiteral("SELECT MIN(id) FROM learner"));
        if (q.next()) firstLearner_ = q.value(0).toLongLong();
    }
    return LearnerEdit::Done;
}

}  // namespace ws
