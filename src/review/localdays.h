// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calendar day on which a UTC time falls in one time zone. A child's day ends at local
// midnight. Converting every stored answer through the time-zone rules is slow, so the last
// day's span is kept: answers read in time order mostly fall in it.

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

namespace ws {

class LocalDays {
public:
    LocalDays();  // the computer's own zone
    explicit LocalDays(QTimeZone zone);

    QDate DayOf(const QDateTime& time);
    QDate DayOfMSecs(qint64 msecsSinceEpoch);
    QDate Today(const QDateTime& now) { return DayOf(now); }
    // "yyyy-MM-dd HH:mm:ss" on the zone's clock. The offset is kept for a quarter of an hour
    // of UTC (zones change theirs only on such a boundary), so a long list in time order asks
    // the zone rules once per quarter.
    QString LocalText(qint64 msecsSinceEpoch);
    const QTimeZone& zone() const { return zone_; }

private:
    QTimeZone zone_;
    qint64 start_ = 1, end_ = 0;  // [start_, end_) in ms since the epoch; empty at first
    QDate day_;
    qint64 offsetBucket_ = -1;
    int offsetSeconds_ = 0;
};

}  // namespace ws
