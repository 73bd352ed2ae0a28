// SPDX-License-Identifier: GPL-3.0-or-later
// ProgressStore's memory cache: what the review folded out of a learner's answers, kept so
// the first due list of a run reads a row per word instead of every answer.
#include "progress/progressstore.h"

#include <QSqlQuery>

namespace ws {

// Reads back what WriteMemories stored for a learner: one fold row saying how far the answers were
// counted, and one row per word. Without a fold row there is no cache and the result is none,
// whereas a fold row with no words is a valid, empty cache. The two tables are replaced together
// in one transaction, so a fold row and its words belong to the same write.
std::optional<StoredMemories> ProgressStore::ReadMemories(qint64 learner) const {
    if (!IsOpen()) return std::nullopt;
    const qint64 id = LearnerId(learner);
    StoredMemories m;
    {
        // The name comes from the learner table through the join; WriteMemories does not store
        // m.learner, so a rename shows up here without touching the cache.
        QSqlQuery q = Select(QStringLiteral("SELECT f.last_answer_id, f.answers, f.zone, l.name"
                                            " FROM word_memory_fold f JOIN learner l"
                                            " ON l.id = f.learner_id WHERE f.learner_id = ?"),
                             {id});
        if (!q.next()) return std::nullopt;
        m.lastAnswerId = q.value(0).toLongLong();
        m.answers = q.value(1).toLongLong();
        m.zone = q.value(2).toString();
        m.learner = q.value(3).toString();
    }
    QSqlQuery q = Select(QStringLiteral("SELECT word_key, english, places, stability, difficulty,"
                                        " reviews, scheduled_days, last_ms, last_day"
                                        " FROM word_memory WHERE learner_id = ? ORDER BY position"),
                         {id});
    // A failed query would look like a learner without words in the loop below, so it is told
    // apart first.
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

bool ProgressStore::WriteMemories(qint64 learner, const StoredMemories& m) {
    if (!IsOpen()) return false;
    const qint64 id = LearnerId(learner);
    QSqlDatabase d = connection_.db();
    if (!d.transaction()) return false;
    // The old cache is deleted and rewritten whole, so words absent from m leave no stale rows.
    // The transaction keeps the old cache in place if a later insert fails.
    bool ok = Run(QStringLiteral("DELETE FROM word_memory WHERE learner_id = ?"), {id}) &&
              Run(QStringLiteral("DELETE FROM word_memory_fold WHERE learner_id = ?"), {id}) &&
              Run(QStringLiteral("INSERT INTO word_memory_fold (learner_id, last_answer_id, answers,"
                                 " zone) VALUES (?, ?, ?, ?)"),
                  {id, m.lastAnswerId, m.answers, m.zone});
    // Prepared once and run again for each word with fresh values.
    QSqlQuery q(d);
    ok = ok && q.prepare(QStringLiteral(
                   "INSERT INTO word_memory (learner_id, word_key, position, english, stability,"
                   " difficulty, reviews, scheduled_days, last_ms, last_day, places)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The index is stored as position, which ReadMemories sorts by, so the words come back in the
    // order given.
    for (size_t i = 0; ok && i < m.words.size(); ++i) {
        const StoredMemory& w = m.words[i];
        // Values are bound by place and must follow the INSERT's column list: places comes last
        // here, though ReadMemories selects it third.
        for (const QVariant& v :
             {QVariant(id), QVariant(w.wordKey), QVariant(qint64(i)), QVariant(w.english),
              QVariant(w.stability), QVariant(w.difficulty), QVariant(w.reviews),
              QVariant(w.scheduledDays), QVariant(w.lastMsecs), QVariant(w.lastDay),
              QVariant(w.places)})
            q.addBindValue(v);
        ok = q.exec();
    }
    if (ok && d.commit()) return true;
    // Reached by a failed statement and by a failed commit alike.
    d.rollback();
    return false;
}

// MAX over no answers still yields one row, holding NULL, which converts to 0; a learner without
// answers and a failed query therefore both give 0.
qint64 ProgressStore::LearnerLastAnswerId(qint64 learner) const {
    QSqlQuery q = Select(QStringLiteral("SELECT MAX(a.id) FROM answer a JOIN study_round r"
                                        " ON r.id = a.round_id WHERE r.learner_id = ?"),
                         {LearnerId(learner)});
    return q.next() ? q.value(0).toLongLong() : 0;
}

}  // namespace ws
