// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/localdays.h"

#include <cstdio>

namespace ws {

// Turns milliseconds since the epoch into calendar days and date texts in one time zone.
// DayOfMSecs keeps the last day with its start and end, and LocalText the last offset, so
// neighbouring times need no new zone lookup. The bounds are the zone's own day starts, so days of
// 23 or 25 hours come out right.
LocalDays::LocalDays() : LocalDays(QTimeZone::systemTimeZone()) {}

LocalDays::LocalDays(QTimeZone zone) : zone_(std::move(zone)) {}

QDate LocalDays::DayOf(const QDateTime& time) { return DayOfMSecs(time.toMSecsSinceEpoch()); }

QDate LocalDays::DayOfMSecs(qint64 ms) {
    if (ms >= start_ && ms < end_) return day_;
    day_ = QDateTime::fromMSecsSinceEpoch(ms, zone_).date();
    start_ = day_.startOfDay(zone_).toMSecsSinceEpoch();
    end_ = day_.addDays(1).startOfDay(zone_).toMSecsSinceEpoch();
    return day_;
}

QString LocalDays::LocalText(qint64 ms) {
    // Quarter-hour buckets, rounded down below zero too: -1 ms is in bucket -1, not 0.
    const qint64 bucket = ms >= 0 ? ms / 900000 : -1 - (-ms - 1) / 900000;
    if (bucket != offsetBucket_) {
        offsetBucket_ = bucket;
        offsetSeconds_ = zone_.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
    }
    const qint64 local = ms / 1000 + (ms % 1000 < 0 ? -1 : 0) + offsetSeconds_;
    qint64 days = local >= 0 ? local / 86400 : -1 - (-local - 1) / 86400;
    const qint64 secs = local - days * 86400;
    // Howard Hinnant's civil_from_days.
    days += 719468;
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const qint64 doe = days - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // The computed year starts in March: mp 0 is March and mp 10 January, so January and February
    // add one to the year below.
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d,
                  static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
                  static_cast<int>(secs % 60));
    return QString::fromLatin1(text);
}

}  // namespace ws
