// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/localdays.h"
#include "review/wordmemory.h"

#include <gtest/gtest.h>

namespace ws::test {
namespace {

TEST(RatingOf, MissesAreAgainSecondTriesAndHintsHardTheRestGood) {
    const std::pair<Outcome, Rating> rows[] = {
        {Outcome::Wrong, Rating::Again},      {Outcome::NotKnown, Rating::Again},
        {Outcome::Missed, Rating::Again},     {Outcome::RightSecond, Rating::Hard},
        {Outcome::SolvedWithHint, Rating::Hard}, {Outcome::Right, Rating::Good},
        {Outcome::RightFirst, Rating::Good},  {Outcome::Solved, Rating::Good}};
    for (const auto& [outcome, rating] : rows)
        EXPECT_EQ(RatingOf(outcome), rating) << OutcomeCode(outcome).toStdString();
}

// The kept span of the last day must never hand out a day across midnight or a change of
// summer time: every half hour of a week around each change, against a fresh conversion.
TEST(LocalDays, TheKeptDayAndClockAgreeWithTheZoneAcrossMidnightAndSummerTime) {
    const QTimeZone zone("Europe/Berlin");
    // One object serves both weeks and the out-of-order check below, so a span kept from one call
    // is still there to mislead the next.
    LocalDays days(zone);
    for (const QDate start : {QDate(2026, 3, 26), QDate(2026, 10, 22)}) {
        const QDateTime from = start.startOfDay(zone);
        for (int step = 0; step < 7 * 48; ++step) {
            // 7 * 48 steps of 1800 seconds are seven days of elapsed time, so the hour repeated in
            // autumn is met twice. The extra 59 seconds give the clock text a seconds field other
            // than 00.
            const QDateTime t = from.addSecs(step * 1800 + 59);
            ASSERT_EQ(days.DayOf(t), t.toTimeZone(zone).date()) << t.toString(Qt::ISODate).toStdString();
            ASSERT_EQ(days.LocalText(t.toMSecsSinceEpoch()),
                      t.toTimeZone(zone).toString("yyyy-MM-dd HH:mm:ss"));
        }
    }
    // A zone three quarters of an hour off, and a time before 1970.
    LocalDays kathmandu(QTimeZone("Asia/Kathmandu"));
    // 18:14:59.999 UTC plus 5:45 is 23:59:59.999 there, so rounding the milliseconds up would
    // already show the next day. The second moment has a negative millisecond count, -3599000.
    for (const QDateTime t : {QDateTime(QDate(2026, 12, 31), QTime(18, 14, 59, 999), Qt::UTC),
                              QDateTime(QDate(1969, 12, 31), QTime(23, 0, 1), Qt::UTC)})
        EXPECT_EQ(kathmandu.LocalText(t.toMSecsSinceEpoch()),
                  t.toTimeZone(QTimeZone("Asia/Kathmandu")).toString("yyyy-MM-dd HH:mm:ss"));
    // Out of order too: an older time after a newer one.
    const QDateTime late = QDateTime(QDate(2026, 5, 2), QTime(0, 30), zone);
    EXPECT_EQ(days.DayOf(late), QDate(2026, 5, 2));
    // An hour before 00:30 is 23:30 on the day before.
    EXPECT_EQ(days.DayOf(late.addSecs(-3600)), QDate(2026, 5, 1));
}

TEST(WordMemory, DueDayAndDueTimeFollowTheLastAnswer) {
    LocalDays days(QTimeZone("Asia/Shanghai"));
    WordMemory memory;
    EXPECT_FALSE(memory.known());
    const QDateTime first(QDate(2026, 12, 1), QTime(23, 0), Qt::UTC);  // 07:00 on the 2nd there
    // The day is passed separately because the UTC date is still the 1st while the local one is
    // the 2nd.
    memory.Add(Rating::Good, first, days.DayOf(first));
    EXPECT_EQ(memory.lastDay(), QDate(2026, 12, 2));
    EXPECT_EQ(memory.scheduledDays(), 2);
    EXPECT_EQ(memory.dueDay(), QDate(2026, 12, 4));
    // The time of day is kept: 23:00 UTC on the 3rd is 07:00 on the 4th in Shanghai, which agrees
    // with dueDay.
    EXPECT_EQ(memory.due(), first.addDays(2));
    EXPECT_NEAR(memory.RetrievabilityOn(memory.lastDay()), 1.0, 1e-9);
    EXPECT_LT(memory.RetrievabilityOn(QDate(2026, 12, 20)), memory.RetrievabilityOn(QDate(2026, 12, 4)));
}

}  // namespace
}  // namespace ws::test
