// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One finished answer as the progress store keeps it. The codes are stored as text, so a
// person reading the database (or a spreadsheet of it) sees what they mean.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace ws {

// Review: today's review, asked as dictation; its rounds are kept apart so that a unit's
// dictation figures stay those of whole-unit rounds.
enum class Activity { UnitTest, Dictation, Game, Review };

enum class Outcome {
    Right,           // unit test
    Wrong,           // unit test
    NotKnown,        // unit test: "不知道答案"
    RightFirst,      // dictation
    RightSecond,     // dictation
    Missed,          // dictation: a second miss or "不会写"
    Solved,          // game, without the hint
    SolvedWithHint,  // game, after "我认输啦"
};

QString ActivityCode(Activity activity);
// Every activity's code, in one list for every store that checks them.
QStringList ActivityCodes();
QString OutcomeCode(Outcome outcome);
std::optional<Activity> ActivityFromCode(const QString& code);
std::optional<Outcome> OutcomeFromCode(const QString& code);
Activity ActivityOf(Outcome outcome);

// Where an answer belongs: the unit of the word list and the activity's round in it.
struct RoundKey {
    Activity activity = Activity::UnitTest;
    int book = 0;
    int unit = 0;
    int wordCount = 0;  // words the round draws from (the game's: its game words)
    // The pack the unit was given in: empty for the sample pack, else the own pack's name
    // as it stands in packs/ (two packs may both have a book 1 unit 1).
    QString pack = {};
    qint64 learner = 0;  // the learner's id; 0: the store's first learner
};

struct Answer {
    QDateTime time;  // UTC
    int section = 0;
    QString english;  // trimmed
    QString chinese;  // trimmed
    Outcome outcome = Outcome::Right;
    std::optional<int> secondsLeft;  // game only
    bool familiar = false;           // game only: marked familiar by this answer
    // Unique across computers (a UUID version 7); empty until the recorder stamps it.
    QString uid;
};

}  // namespace ws
