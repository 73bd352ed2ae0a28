// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/wordmemory.h"

#include <algorithm>

namespace ws {

// Maps an answer's outcome to a rating and to the memory it belongs to, and folds ratings into a
// word's state one at a time. Each Add builds on the state left by the previous one, so the order
// of calls affects the result.
Rating RatingOf(Outcome outcome) {
    switch (outcome) {
    case Outcome::Wrong:
    case Outcome::NotKnown:
    case Outcome::Missed:
        return Rating::Again;
    case Outcome::RightSecond:
    case Outcome::SolvedWithHint:
        return Rating::Hard;
    case Outcome::Right:
    case Outcome::RightFirst:
    case Outcome::Solved:
        break;
    }
    return Rating::Good;
}

MemoryKind MemoryOf(Outcome outcome) {
    switch (outcome) {
    case Outcome::RightFirst:
    case Outcome::RightSecond:
    case Outcome::Missed:
        return MemoryKind::Spelling;
    case Outcome::Right:
    case Outcome::Wrong:
    case Outcome::NotKnown:
    case Outcome::Solved:
    case Outcome::SolvedWithHint:
        break;
    }
    return MemoryKind::Recognition;
}

QString MemoryCode(MemoryKind kind) {
    return kind == MemoryKind::Spelling ? QStringLiteral("spelling") : QStringLiteral("recognition");
}

void WordMemory::Add(Rating rating, const QDateTime& time, QDate day) {
    // The first answer, or one from a day before the last, counts as 0 days elapsed.
    const int elapsed = state_ ? std::max<qint64>(0, lastDay_.daysTo(day)) : 0;
    const ReviewStep step = NextReview(state_, rating, elapsed);
    state_ = step.state;
    scheduledDays_ = step.scheduledDays;
    ++reviews_;
    // Day and time each move only forward, so a late-arriving older answer can change the schedule
    // but not the day it is counted from.
    if (!lastDay_.isValid() || day > lastDay_) lastDay_ = day;
    if (!lastReview_.isValid() || time > lastReview_) lastReview_ = time;
}

WordMemory WordMemory::Restored(const MemoryState& state, int reviews, const QDateTime& lastReview,
                                QDate lastDay, int scheduledDays) {
    WordMemory m;
    m.state_ = state;
    m.reviews_ = reviews;
    m.lastReview_ = lastReview;
    m.lastDay_ = lastDay;
    m.scheduledDays_ = scheduledDays;
    return m;
}

double WordMemory::RetrievabilityOn(QDate day) const {
    // Without any answer there is no state to read, and 0 ranks the word as the least remembered.
    if (!state_) return 0;
    return Retrievability(*state_, static_cast<int>(lastDay_.daysTo(day)));
}

}  // namespace ws
