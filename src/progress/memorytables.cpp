// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/memorytables.h"

#include "progress/storesql.h"

namespace ws {

// Keeps a learner's folded memory as one word_memory_fold row, which says what was folded, and one
// word_memory row for each word. Read and Write turn learner 0 into the first learner's id before
// they touch the tables. Read takes the fold row first, and without one reports that nothing is
// kept. Write replaces both parts in one transaction, using Forget to clear the old rows.
std::optional<StoredMemories> MemoryTables::Read(qint64 learner) const {
    if (!sql_.IsOpen()) return std::nullopt;
    const qint64 id = learners_.Id(learner);
    StoredMemories m;
    {
        QSqlQuery q = sql_.Select(QStringLiteral("SELECT f.last_answer_id, f.answers, f.zone, l.name"
                                            " FROM word_memory_fold f JOIN learner l"
                                            " ON l.id = f.learner_id WHERE f.learner_id = ?"),
                             {id});
        if (!q.next()) return std::nullopt;
        m.lastAnswerId = q.value(0).toLongLong();
        m.answers = q.value(1).toLongLong();
        m.zone = q.value(2).toString();
        m.learner = q.value(3).toString();
    }
    QSqlQuery q = sql_.Select(QStringLiteral("SELECT word_key, english, places, stability, difficulty,"
                                        " reviews, scheduled_days, last_ms, last_day"
                                        " FROM word_memory WHERE learner_id = ? ORDER BY position"),
                         {id});
    // An inactive query means the SELECT failed. Returning nothing keeps that apart from a learner
    // whose fold truly holds no words, which gives an empty list.
    if (!q.isActive()) return std::nullopt;
    while (q.next()) {
        StoredMemory w;
        w.wordKey = q.value(0).toString();
        w.english = q.value(1).toString();
        w.places = q.value(2).toString();
        w.stability = q.value(3).toDouble();
        w.difficulty = q.value(4).toDouble();
        w.reviews = q.value(5).toInt();
        w.scheduledDays = q.value(6).toInt();
        w.lastMsecs = q.value(7).toLongLong();
        w.lastDay = q.value(8).toLongLong();
        m.words.push_back(std::move(w));
    }
    return m;
}

bool MemoryTables::Write(qint64 learner, const StoredMemories& m) {
    if (!sql_.IsOpen()) return false;
    const qint64 id = learners_.Id(learner);
    QSqlDatabase d = sql_.db();
    if (!d.transaction()) return false;
    // The old rows go inside the same transaction, so a failed write brings them back.
    bool ok = Forget(id) &&
              sql_.Run(QStringLiteral("INSERT INTO word_memory_fold (learner_id, last_answer_id, answers,"
                                 " zone) VALUES (?, ?, ?, ?)"),
                  {id, m.lastAnswerId, m.answers, m.zone});
    QSqlQuery q(d);
    ok = ok && q.prepare(QStringLiteral(
                   "INSERT INTO word_memory (learner_id, word_key, position, english, stability,"
                   " difficulty, reviews, scheduled_days, last_ms, last_day, places)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The index is stored as the position: three words get 0, 1 and 2, and Read's ORDER BY
    // position returns them in that order. An empty list leaves just the fold row.
    for (size_t i = 0; ok && i < m.words.size(); ++i) {
        const StoredMemory& w = m.words[i];
        // Values bind by place, so this order must match the INSERT's column list, where places
        // comes last.
        for (const QVariant& v :
             {QVariant(id), QVariant(w.wordKey), QVariant(qint64(i)), QVariant(w.english),
              QVariant(w.stability), QVariant(w.difficulty), QVariant(w.reviews),
              QVariant(w.scheduledDays), QVariant(w.lastMsecs), QVariant(w.lastDay),
              QVariant(w.places)})
            q.addBindValue(v);
        ok = q.exec();
    }
    if (ok && d.commit()) return true;
    d.rollback();
    return false;
}

// Takes the id as given, without mapping 0 to the first learner, and opens no transaction: the
// caller holds one and rolls back on false.
bool MemoryTables::Forget(qint64 learner) {
    return sql_.Run(QStringLiteral("DELETE FROM word_memory WHERE learner_id = ?"), {learner}) &&
           sql_.Run(QStringLiteral("DELETE FROM word_memory_fold WHERE learner_id = ?"), {learner});
}

}  // namespace ws
