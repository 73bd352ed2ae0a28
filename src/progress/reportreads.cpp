// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/reportreads.h"

#include "progress/learnerlist.h"
#include "progress/storesql.h"
#include "progress/timetext.h"

#include <map>
#include <tuple>

namespace ws {

// Reads the stored rounds and answers back as figures for the report, changing nothing. Units()
// merges three grouped queries into one entry per pack, book and unit; History() gives one point
// per round, and WordsToPractise() judges each word by its latest answer. Each method returns an
// empty list when the store is not open, and limits its rows to one learner, resolved through
// learners_.Id().
std::vector<UnitProgress> ReportReads::Units(qint64 learner) const {
    std::vector<UnitProgress> units;
    if (!sql_.IsOpen()) return units;
    using Key = std::tuple<QString, int, int>;
    std::map<Key, UnitProgress> byUnit;
    // ISO 8601 in UTC sorts as text: only each unit's latest time is parsed.
    std::map<Key, QString> latest;
    // Each unit's latest round of each activity, grouped by the database (from the index
    // study_round_latest): a store of many one-answer rounds sends a few hundred rows, not one
    // per round. Rounds ending at the same time come in id order, so the last read is the latest.
    QSqlQuery q = sql_.Select(
        QStringLiteral("SELECT r.pack, r.book, r.unit, r.activity, r.last_at, r.answered,"
                       " r.firsts, r.word_count FROM study_round r JOIN"
                       " (SELECT pack, book, unit, activity, MAX(last_at) AS last_at"
                       " FROM study_round WHERE learner_id = ? GROUP BY pack, book, unit, activity) m"
                       " ON m.pack = r.pack AND m.book = r.book AND m.unit = r.unit"
                       " AND m.activity = r.activity AND m.last_at = r.last_at"
                       " WHERE r.learner_id = ? ORDER BY r.pack, r.book, r.unit, r.id"),
        {learners_.Id(learner), learners_.Id(learner)});
    // The learner is bound twice because the join matches on unit, activity and time only: without
    // the outer condition another learner's round ending at the same moment would come in too.
    while (q.next()) {
        const Key key{q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt()};
        UnitProgress& u = byUnit[key];
        u.pack = std::get<0>(key);
        u.book = std::get<1>(key);
        u.unit = std::get<2>(key);
        const auto activity = ActivityFromCode(q.value(3).toString());
        const QString at = q.value(4).toString();
        const int answered = q.value(5).toInt();
        // 8 firsts of 10 answered give 0.8; a round with nothing answered counts as 0 and is not
        // divided.
        const double share = answered > 0 ? double(q.value(6).toInt()) / answered : 0.0;
        QString& last = latest[key];
        // Taken over all activities: a test on the 1st and a dictation on the 3rd give the 3rd,
        // whichever row comes first.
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
    // The best test looks at every test round, not just the latest: 7 of 10 and then 5 of 10 give
    // 0.7. Without the cast both would be whole-number divisions and come out as 0.
    q = sql_.Select(QStringLiteral("SELECT pack, book, unit, MAX(CASE WHEN answered > 0 THEN"
                                   " CAST(firsts AS REAL) / answered ELSE 0 END) FROM study_round"
                                   " WHERE learner_id = ? AND activity = ? GROUP BY pack, book, unit"),
                    {learners_.Id(learner), ActivityCode(Activity::UnitTest)});
    while (q.next()) {
        auto it = byUnit.find({q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt()});
        // Looked up with find, since [] would add a unit that has none of the fields the first
        // query fills.
        if (it != byUnit.end()) it->second.bestTest = q.value(3).toDouble();
    }
    // A word marked familiar in three rounds counts once, and a later answer without the mark does
    // not take it away. Answers of every activity count.
    q = sql_.Select(QStringLiteral("SELECT r.pack, r.book, r.unit, COUNT(DISTINCT a.english)"
                                   " FROM answer a JOIN study_round r ON r.id = a.round_id"
                                   " WHERE a.familiar = 1 AND r.learner_id = ?"
                                   " GROUP BY r.pack, r.book, r.unit"),
                    {learners_.Id(learner)});
    while (q.next()) {
        auto it = byUnit.find({q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt()});
        if (it != byUnit.end()) it->second.familiarWords = q.value(3).toInt();
    }
    // The sample pack first, then the own packs by name: its key is the empty one.
    for (auto& [key, u] : byUnit) {
        u.lastStudied = UtcTimeFromText(latest[key]);
        units.push_back(u);
    }
    return units;
}

// Oldest round first, with the id settling equal times so the order is the same at each reading.
// Game rounds are left out by the activity condition.
std::vector<RoundShare> ReportReads::History(int book, int unit, const QString& pack,
                                             qint64 learner) const {
    std::vector<RoundShare> points;
    if (!sql_.IsOpen()) return points;
    QSqlQuery q = sql_.Select(QStringLiteral("SELECT activity, last_at, answered, firsts"
                                             " FROM study_round WHERE learner_id = ? AND pack = ?"
                                             " AND book = ? AND unit = ? AND activity IN (?, ?)"
                                             " ORDER BY last_at, id"),
                              {learners_.Id(learner), TextValue(pack), book, unit,
                               ActivityCode(Activity::UnitTest), ActivityCode(Activity::Dictation)});
    while (q.next()) {
        RoundShare p;
        // The query lets through just the two codes bound above, so the fallback only serves to
        // unwrap the optional.
        p.activity = ActivityFromCode(q.value(0).toString()).value_or(Activity::UnitTest);
        p.time = UtcTimeFromText(q.value(1).toString());
        p.answered = q.value(2).toInt();
        p.share = p.answered > 0 ? double(q.value(3).toInt()) / p.answered : 0.0;
        points.push_back(p);
    }
    return points;
}

// The outcome is tested after the latest answer is picked, not before. A word answered wrong with
// id 12 and right with id 30 is represented by 30 and drops out; testing inside the inner query
// would find 12 and keep a word since mastered. The latest answer counts whichever activity it
// came from, but only within this unit, pack and learner.
std::vector<PractiseWord> ReportReads::WordsToPractise(int book, int unit, const QString& pack,
                                                       qint64 learner) const {
    std::vector<PractiseWord> words;
    if (!sql_.IsOpen()) return words;
    // A word's latest answer is its highest id: ids grow with every answer written.
    QSqlQuery q = sql_.Select(
        QStringLiteral(
            "SELECT a.english, a.chinese, a.outcome FROM answer a JOIN"
            " (SELECT b.english AS english, MAX(b.id) AS last_id FROM answer b"
            "  JOIN study_round r ON r.id = b.round_id WHERE r.learner_id = ? AND r.pack = ?"
            "  AND r.book = ? AND r.unit = ? GROUP BY b.english) l ON l.last_id = a.id"
            " WHERE a.outcome IN (?, ?, ?) ORDER BY a.english"),
        {learners_.Id(learner), TextValue(pack), book, unit, OutcomeCode(Outcome::Wrong),
         OutcomeCode(Outcome::NotKnown), OutcomeCode(Outcome::Missed)});
    while (q.next())
        words.push_back({q.value(0).toString(), q.value(1).toString(),
                         OutcomeFromCode(q.value(2).toString()).value_or(Outcome::Wrong)});
    return words;
}

}  // namespace ws
