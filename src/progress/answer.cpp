// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/answer.h"

#include <array>
#include <utility>

namespace ws {

namespace {
// Translates activities and outcomes to and from their text codes by scanning two small tables.
// Both directions use the same rows, so a code written from a listed value reads back as that
// value. An unlisted value gives an empty string and an unknown code gives nullopt, which leaves
// the fallback to the caller.
constexpr std::array<std::pair<Activity, const char*>, 4> kActivities{{
    {Activity::UnitTest, "unit_test"},
    {Activity::Dictation, "dictation"},
    {Activity::Game, "game"},
    {Activity::Review, "review"},
}};
struct OutcomeRow {
    Outcome outcome;
    const char* code;
    Activity activity;
};
// Changing a code here makes rows already stored with the old one unreadable. The array size must
// match the rows: a larger one would leave a zeroed entry with a null code.
constexpr std::array<OutcomeRow, 8> kOutcomes{{
    {Outcome::Right, "right", Activity::UnitTest},
    {Outcome::Wrong, "wrong", Activity::UnitTest},
    {Outcome::NotKnown, "not_known", Activity::UnitTest},
    {Outcome::RightFirst, "right_first", Activity::Dictation},
    {Outcome::RightSecond, "right_second", Activity::Dictation},
    {Outcome::Missed, "missed", Activity::Dictation},
    {Outcome::Solved, "solved", Activity::Game},
    {Outcome::SolvedWithHint, "solved_with_hint", Activity::Game},
}};
}  // namespace

QString ActivityCode(Activity activity) {
    for (const auto& [a, code] : kActivities)
        if (a == activity) return QString::fromLatin1(code);
    return {};
}

QStringList ActivityCodes() {
    QStringList codes;
    for (const auto& [a, code] : kActivities) codes << QString::fromLatin1(code);
    return codes;
}

QString OutcomeCode(Outcome outcome) {
    for (const OutcomeRow& row : kOutcomes)
        if (row.outcome == outcome) return QString::fromLatin1(row.code);
    return {};
}

std::optional<Activity> ActivityFromCode(const QString& code) {
    // The match is exact and case-sensitive: "game" is found, "Game" is not.
    for (const auto& [a, c] : kActivities)
        if (code == QLatin1String(c)) return a;
    return std::nullopt;
}

std::optional<Outcome> OutcomeFromCode(const QString& code) {
    for (const OutcomeRow& row : kOutcomes)
        if (code == QLatin1String(row.code)) return row.outcome;
    return std::nullopt;
}

// No row names Review, so RightFirst gives Dictation even when the answer came from a review
// round.
Activity ActivityOf(Outcome outcome) {
    for (const OutcomeRow& row : kOutcomes)
        if (row.outcome == outcome) return row.activity;
    return Activity::UnitTest;
}

}  // namespace ws
