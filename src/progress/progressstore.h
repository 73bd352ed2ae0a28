// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress store: every finished answer of the unit test, dictation and the game, and
// the learners they belong to, in a database reached through Qt SQL. Every query of the
// program lives here, in standard SQL with bound values; ProgressConnection opens the
// database and speaks its driver's dialect.

#include "progress/answer.h"
#include "progress/progressconnection.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;

namespace ws {

// A round of one activity. It reaches the database with its first answer, so a round
// that was left before any answer leaves nothing behind.
struct ProgressRound {
    RoundKey key;
    std::optional<qint64> id;
    quint64 serial = 0;  // the recorder's: which round an answer waiting in memory joins
};

// One row of the report's table: a unit of a pack with any record of the learner. Shares
// are 0..1; absent when the unit has no round of that activity.
struct UnitProgress {
    int book = 0, unit = 0;
    std::optional<double> latestTest, bestTest, latestDictation;
    int familiarWords = 0;  // game words ever marked familiar
    int gameWords = 0;      // the unit's game words, as its latest game round counted them
    // The latest dictation's answers and the unit's words it was begun over: fewer answers
    // when it was left before its end.
    int dictationAnswered = 0, dictationWords = 0;
    QDateTime lastStudied;
    QString pack;  // the RoundKey's pack: empty for the sample pack
};

struct RoundShare {
    Activity activity = Activity::UnitTest;
    QDateTime time;     // the round's last answer
    double share = 0;   // right (at first try) out of the answers given
    int answered = 0;
};

struct PractiseWord {
    QString english, chinese;
    Outcome outcome = Outcome::Wrong;
};

struct AnswerRow {
    QDateTime time;
    int book = 0, unit = 0;
    Activity activity = Activity::UnitTest;
    Answer answer;
    QString pack;
    qint64 learner = 0;
};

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

// One word's memory as the review folded it, kept between runs. `places` is the review's own
// text; `lastDay` a Julian day number in the zone named by the fold.
struct StoredMemory {
    QString wordKey, english, places;
    double stability = 0, difficulty = 0;
    int reviews = 0, scheduledDays = 0;
    qint64 lastMsecs = 0, lastDay = 0;
};

// A learner's folded words and what they were folded from: the answers up to `lastAnswerId`,
// `answers` of them, their days counted in `zone`.
struct StoredMemories {
    qint64 lastAnswerId = 0, answers = 0;
    QString zone;
    QString learner;  // the name as read; not written
    std::vector<StoredMemory> words;  // in the order they were first answered
};

struct Learner {
    qint64 id = 0;
    QString name;
};

enum class LearnerEdit { Done, BadName, NameTaken, LastLearner, Failed };

class ProgressStore {
public:
    static constexpr int kSchemaVersion = ProgressConnection::kSchemaVersion;

    // `packAtUpgrade`: the pack the answers of a version-1 file are given to.
    explicit ProgressStore(QString path, QString packAtUpgrade = {});
    explicit ProgressStore(StoreTarget target, QString packAtUpgrade = {});
    ~ProgressStore();
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    // $XDG_DATA_HOME/wordstudy/progress.sqlite (~/.local/share when unset).
    static QString DefaultPath();

    // Opens and, where needed, upgrades the store. False when it cannot be used (a
    // read-only place, not a database, damaged, another program's file, a newer schema, an
    // upgrade that failed, busy): the file is then left exactly as it was.
    bool Open();
    // Opens for reading only, changing nothing, not even a file of an older version: false
    // (and LastError) when the file is not there, unreadable, or not of this version.
    bool OpenReadOnly();
    bool IsOpen() const { return connection_.IsOpen(); }
    const QString& LastError() const { return connection_.LastError(); }
    StoreProblem problem() const { return connection_.problem(); }
    const QString& path() const { return connection_.target().path; }
    const StoreTarget& target() const { return connection_.target(); }
    QString Where() const { return connection_.Where(); }

    // One transaction: the round (with its first answer) and the answer. False on any
    // failure, which rolls the transaction back; problem() then says whether it may clear.
    // An answer whose uid is already stored is not stored again (and counts as written).
    bool Record(ProgressRound& round, const Answer& answer);

    // `learner` 0 reads as the first learner, as RoundKey's does.
    std::vector<UnitProgress> Units(qint64 learner = 0) const;
    std::vector<RoundShare> History(int book, int unit, const QString& pack = {},
                                    qint64 learner = 0) const;  // oldest first
    std::vector<PractiseWord> WordsToPractise(int book, int unit, const QString& pack = {},
                                              qint64 learner = 0) const;
    std::vector<AnswerRow> Answers() const;  // oldest first, every learner
    qint64 AnswerCount() const;

    // The review scheduler's reads, oldest first, in any unit and pack. WordHistory takes
    // the answers whose stored English is `english` after trimming; a scheduler that folds
    // spellings (case, apostrophes, …) reads LearnerHistory once and groups it itself.
    std::vector<WordAnswer> WordHistory(qint64 learner, const QString& english) const;
    // `afterId`: only the answers written after that one (a reader that keeps what it read).
    // Leaves `uid` empty: the scheduler never needs it, and a cold read is many rows.
    std::vector<WordAnswer> LearnerHistory(qint64 learner, qint64 afterId = 0) const;
    qint64 LearnerAnswerCount(qint64 learner) const;
    qint64 LearnerLastAnswerId(qint64 learner) const;  // 0 with no answer
    // The review's cache of a learner's folded words: empty when none is kept. Writing
    // replaces what was kept for the learner, in one transaction.
    std::optional<StoredMemories> ReadMemories(qint64 learner) const;
    bool WriteMemories(qint64 learner, const StoredMemories& memories);
    // Every answer of every unit, oldest first; `learner` (a name) empty for every learner.
    std::vector<WordAnswer> WordAnswers(const QString& learner = {}) const;
    // The same for every learner, one at a time as they are read (no `uid`), so a reader
    // that folds them holds none: false when the read failed.
    bool EachWordAnswer(const std::function<void(const WordAnswer&)>& visit) const;
    // The learner a store from before learners gives its answers to.
    static QString FirstLearnerName() { return QStringLiteral("我"); }

    std::vector<Learner> Learners() const;  // in the order they were added
    qint64 FirstLearner() const;            // the id learner 0 stands for
    std::optional<qint64> LastChosenLearner() const;
    bool MarkChosen(qint64 learner);
    LearnerEdit AddLearner(const QString& name, qint64* id = nullptr);
    LearnerEdit RenameLearner(qint64 learner, const QString& name);
    // A pack renamed in the chooser keeps its records: its rounds are named `to` from now on.
    bool RenamePack(const QString& from, const QString& to);
    // The learner and their rounds and answers, nothing else; never the last learner.
    LearnerEdit RemoveLearner(qint64 learner);

private:
    bool Fail(const QString& what, const QSqlQuery* query = nullptr);
    bool Prepare();
    qint64 LearnerId(qint64 learner) const { return learner > 0 ? learner : firstLearner_; }
    // A read-only query run with `values` bound in order; a failure reads as no rows.
    QSqlQuery Select(const QString& sql, const QVariantList& values = {}) const;
    bool Run(const QString& sql, const QVariantList& values);
    // The answers with their learners that `where` (a WHERE clause or nothing) picks.
    std::vector<WordAnswer> ReadHistory(const QString& where, const QVariantList& values) const;

    ProgressConnection connection_;
    QString packAtUpgrade_;
    qint64 firstLearner_ = 0;
    std::unique_ptr<QSqlQuery> insertRound_, insertAnswer_, updateRound_, findUid_;
};

}  // namespace ws
