// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The review scheduler's reads of the answers, oldest first, in any unit and pack.

#include "progress/answer.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <vector>

namespace ws {

class LearnerList;
class StoreSql;

// One answer of a word as the review reads them: whose, which word, when.
struct WordAnswer {
    QString learner;   // the learner's name
    QString english;   // as stored: trimmed, not folded
    qint64 msecs = 0;  // UTC, milliseconds since the epoch
    Outcome outcome = Outcome::Right;
    qint64 learnerId = 0;
    QString uid;
    qint64 id = 0;  // grows with every answer written here
    QString chinese, pack;
    int book = 0, unit = 0, section = 0;
};

class ReviewReads {
public:
    ReviewReads(const StoreSql& sql, const LearnerList& learners) : sql_(sql), learners_(learners) {}

    // The answers whose stored English is `english` after trimming; a scheduler that folds
    // spellings (case, apostrophes, …) reads LearnerHistory once and groups it itself.
    std::vector<WordAnswer> WordHistory(qint64 learner, const QString& english) const;
    // `afterId`: only the answers written after that one (a reader that keeps what it read).
    // Leaves `uid` empty: the scheduler never needs it, and a cold read is many rows.
    std::vector<WordAnswer> LearnerHistory(qint64 learner, qint64 afterId = 0) const;
    qint64 LearnerAnswerCount(qint64 learner) const;
    qint64 LearnerLastAnswerId(qint64 learner) const;  // 0 with no answer
    // Every answer of every unit; `learner` (a name) empty for every learner.
    std::vector<WordAnswer> WordAnswers(const QString& learner = {}) const;
    // The same for every learner, one at a time as they are read (no `uid`), so a reader
    // that folds them holds none: false when the read failed.
    bool EachWordAnswer(const std::function<void(const WordAnswer&)>& visit) const;

private:
    // The answers with their learners that `where` (a WHERE clause or nothing) picks.
    std::vector<WordAnswer> Read(const QString& where, const QVariantList& values) const;

    const StoreSql& sql_;
    const LearnerList& learners_;
};

}  // namespace ws
