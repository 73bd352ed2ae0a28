// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The store's times are ISO 8601 text in UTC ("2026-12-19T08:05:09.123Z"). Reading them
// through QDateTime::fromString costs microseconds a row, which a read of every answer cannot
// afford; this reads the store's own form by its fixed places and falls back for any other.

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace ws {

// Milliseconds since the epoch; empty for a text that is no time.
std::optional<qint64> UtcMSecsFromText(QStringView text);
// The same as a UTC QDateTime; invalid for a text that is no time.
QDateTime UtcTimeFromText(QStringView text);

// The store's own form, with milliseconds: what every time column is written as.
QString StoreTimeText(const QDateTime& time);

// "2026-12-19T08:05:09Z": whole seconds, as a teacher's script reads them.
QString UtcTextFromMSecs(qint64 msecs);

}  // namespace ws
