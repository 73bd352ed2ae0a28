// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One word's memory, built from its answers in time order: how each finished answer rates,
// and what the answers add up to.

#include "progress/answer.h"
#include "review/fsrs.h"

#include <QDate>
#include <QDateTime>

#include <optional>

namespace ws {

// Again for a miss, Hard for a word found at the second try or with the hint, Good otherwise.
Rating RatingOf(Outcome outcome);

// Spelling a word and recognising it are two skills with their own memory: spelling is
// what dictation and the review ask, recognition what the unit test and the game ask.
enum class MemoryKind { Spelling, Recognition };
MemoryKind MemoryOf(Outcome outcome);
QString MemoryCode(MemoryKind kind);  // "spelling", "recognition"

class WordMemory {
public:
    // `time` in UTC, `day` the calendar day it fell on where the child lives. Answers come in
    // time order; one older than the last is taken as given on the last one's day.
    void Add(Rating rating, const QDateTime& time, QDate day);
    // What Add left after the answers it was given, as kept between runs.
    static WordMemory Restored(const MemoryState& state, int reviews, const QDateTime& lastReview,
                               QDate lastDay, int scheduledDays);

    bool known() const { return state_.has_value(); }
    const MemoryState& state() const { return *state_; }  // only when known()
    int reviews() const { return reviews_; }
    const QDateTime& lastReview() const { return lastReview_; }
    QDate lastDay() const { return lastDay_; }
    int scheduledDays() const { return scheduledDays_; }
    QDate dueDay() const { return lastDay_.addDays(scheduledDays_); }
    // The reference's due time: the last review plus whole days of 24 hours.
    QDateTime due() const { return lastReview_.addSecs(qint64(scheduledDays_) * 86400); }
    double RetrievabilityOn(QDate day) const;

private:
    std::optional<MemoryState> state_;
    int reviews_ = 0;
    QDateTime lastReview_;
    QDate lastDay_;
    int scheduledDays_ = 0;
};

}  // namespace ws
