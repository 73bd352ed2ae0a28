// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/localdays.h"

namespace ws {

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

}  // namespace ws
