// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/timetext.h"

#include <QDateTime>

namespace ws {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's days_from_civil).
qint64 DaysFromCivil(int y, int m, int d) {
    // January and February count as months of the year before, so the leap day ends the shifted
    // year and the day-of-year formula needs no leap test.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are lowered by 399 first: year -1 gives
    // era -1 and yoe 399, not era 0.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 -
    // 719468 = 0.
    return qint64(era) * 146097 + doe - 719468;
}

// Gives -1 at the first character that is no ASCII digit, which the caller's range checks refuse.
// The caller must know that s reaches to at + count.
int Digits(QStringView s, int at, int count) {
    int v = 0;
    for (int i = at; i < at + count; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

}  // namespace

std::optional<qint64> UtcMSecsFromText(QStringView s) {
    // yyyy-MM-ddTHH:mm:ss[.zzz]Z
    const bool withMs = s.size() == 24 && s[19] == u'.';
    if ((withMs || s.size() == 20) && s[4] == u'-' && s[7] == u'-' && s[10] == u'T' &&
        s[13] == u':' && s[16] == u':' && s.back() == u'Z') {
        const int y = Digits(s, 0, 4), mo = Digits(s, 5, 2), d = Digits(s, 8, 2);
        const int h = Digits(s, 11, 2), mi = Digits(s, 14, 2), sec = Digits(s, 17, 2);
        const int ms = withMs ? Digits(s, 20, 3) : 0;
        if (y >= 0 && mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h >= 0 && h < 24 && mi >= 0 &&
            mi < 60 && sec >= 0 && sec < 61 && ms >= 0)
            return ((DaysFromCivil(y, mo, d) * 24 + h) * 60 + mi) * 60000 + sec * 1000 + ms;
    }
    // Any other form goes through Qt, which also reads offsets.
    QDateTime t = QDateTime::fromString(s.toString(), Qt::ISODateWithMs);
    if (!t.isValid()) t = QDateTime::fromString(s.toString(), Qt::ISODate);
    if (!t.isValid()) return std::nullopt;
    return t.toMSecsSinceEpoch();
}

QDateTime UtcTimeFromText(QStringView text) {
    const std::optional<qint64> msecs = UtcMSecsFromText(text);
    return msecs ? QDateTime::fromMSecsSinceEpoch(*msecs, Qt::UTC) : QDateTime();
}

QString StoreTimeText(const QDateTime& time) { return time.toUTC().toString(Qt::ISODateWithMs); }

QString UtcTextFromMSecs(qint64 msecs) {
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC).toString(Qt::ISODate);
}

}  // namespace ws
