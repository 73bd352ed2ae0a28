// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/answeruid.h"

#include <QRandomGenerator>

#include <array>

namespace ws {

// Builds the 16 bytes of an id, six of time and ten of random, then writes them as 36 characters;
// IsAnswerUid checks that same layout. A time before 1970 counts as 0, since a negative number
// would wrap to a huge one.
QString NewAnswerUid(const QDateTime& time) {
    std::array<quint8, 16> b{};
    const quint64 ms = static_cast<quint64>(std::max<qint64>(0, time.toMSecsSinceEpoch()));
    // Highest byte first (i = 0 shifts by 40, i = 5 by 0), so ids sort as text by their
    // millisecond.
    for (int i = 0; i < 6; ++i) b[static_cast<size_t>(i)] = quint8(ms >> (8 * (5 - i)));
    // The system generator: ids drawn on two computers must not meet.
    quint32 random[3];
    QRandomGenerator::system()->fillRange(random);
    for (int i = 6; i < 16; ++i)
        b[static_cast<size_t>(i)] = quint8(random[(i - 6) / 4] >> (8 * ((i - 6) % 4)));
    b[6] = quint8(0x70 | (b[6] & 0x0F));  // version 7
    b[8] = quint8(0x80 | (b[8] & 0x3F));  // the RFC's variant
    QString text;
    text.reserve(36);
    static const char kHex[] = "0123456789abcdef";
    for (size_t i = 0; i < b.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += QLatin1Char('-');
        text += QLatin1Char(kHex[b[i] >> 4]);
        text += QLatin1Char(kHex[b[i] & 0x0F]);
    }
    return text;
}

bool IsAnswerUid(const QString& text) {
    if (text.size() != 36) return false;
    for (int i = 0; i < 36; ++i) {
        const QChar c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash != (c == QLatin1Char('-'))) return false;
        if (!dash && !(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    // Characters 14 and 19 are the high digits of bytes 6 and 8; 0x80 to 0xBF leaves 8, 9, a or b.
    return text[14] == QLatin1Char('7') && QStringLiteral("89ab").contains(text[19]);
}

}  // namespace ws
