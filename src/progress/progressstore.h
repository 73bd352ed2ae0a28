// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress store: every finished answer of the unit test, dictation and the game, in
// a database reached through Qt SQL. Every query of the program lives here, in standard
// SQL; only Open() speaks SQLite's own dialect (journal, foreign keys, schema version and
// the migration steps), so the store can later be pointed at another Qt SQL driver.

#include "progress/answer.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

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
};

// One row of the report's table: a unit with any record. Shares are 0..1; absent when the
// unit has no round of that activity.
struct UnitProgress {
    int book = 0, unit = 0;
    std::optional<double> latestTest, bestTest, latestDictation;
    int familiarWords = 0;  // game words ever marked familiar
    int gameWords = 0;      // the unit's game words, as its latest game round counted them
    QDateTime lastStudied;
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
};

// One answer as the review reads them: whose, which word, when (ms since the epoch, UTC).
struct WordAnswer {
    qint64 id = 0;  // grows with every answer written
    QString learner;
    QString english, chinese;
    qint64 msecs = 0;
    Outcome outcome = Outcome::Right;
    int book = 0, unit = 0, section = 0;
};

class ProgressStore {
public:
    static constexpr int kSchemaVersion = 1;

    explicit ProgressStore(QString path);
    ~ProgressStore();
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    // $XDG_DATA_HOME/wordstudy/progress.sqlite (~/.local/share when unset).
    static QString DefaultPath();

    // Opens and, where needed, upgrades the file. False when it cannot be used (a
    // read-only place, not a database, a newer schema, an upgrade that failed): the file
    // is then left exactly as it was.
    bool Open();
    // Opens for reading only, changing nothing, not even a file of an older version: false
    // (and LastError) when the file is not there, unreadable, or not of this version.
    bool OpenReadOnly();
    bool IsOpen() const { return open_; }
    const QString& LastError() const { return error_; }
    const QString& path() const { return path_; }

    // One transaction: the round (with its first answer) and the answer. False on any
    // failure, which rolls the transaction back.
    bool Record(ProgressRound& round, const Answer& answer);

    std::vector<UnitProgress> Units() const;
    std::vector<RoundShare> History(int book, int unit) const;  // oldest first
    std::vector<PractiseWord> WordsToPractise(int book, int unit) const;
    std::vector<AnswerRow> Answers() const;  // oldest first
    qint64 AnswerCount() const;
    // Every answer of every unit, oldest first; `learner` empty for all of them. `afterId`:
    // only the answers written after that one.
    std::vector<WordAnswer> WordAnswers(const QString& learner = {}, qint64 afterId = 0) const;
    qint64 WordAnswerCount(const QString& learner) const;

    // Until learners are kept apart, every answer is the one child's.
    static QString FirstLearnerName() { return QStringLiteral("我"); }

private:
    bool Fail(const QString& what, const QSqlQuery* query = nullptr);
    bool Configure();
    bool Migrate(int from);
    bool MigrateFrom0();
    bool Exec(const QString& sql);
    // A read-only query run with `values` bound in order; a failure reads as no rows.
    QSqlQuery Select(const QString& sql, const QVariantList& values = {}) const;
    QSqlDatabase db() const;

    QString path_;
    QString connection_;
    bool open_ = false;
    QString error_;
    std::unique_ptr<QSqlQuery> insertRound_, insertAnswer_, updateRound_;
};

}  // namespace ws
