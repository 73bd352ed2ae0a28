// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/stylepixmaps.h"

#include "controls/pngasset.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPixmapCache>
#include <QString>

namespace ws {

namespace {

// QPixmap::load's cache key writes each number byte by byte, low nibble first.
template <typename T>
QString KeyHex(T value) {
    // Bytes are taken in memory order: on a little-endian machine the unsigned value 0x12 becomes
    // "21000000".
    static const char digits[] = "0123456789abcdef";
    QString out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (size_t i = 0; i < sizeof(T); ++i) {
        out += QLatin1Char(digits[bytes[i] & 0xf]);
        out += QLatin1Char(digits[bytes[i] >> 4]);
    }
    return out;
}

}  // namespace

QString PixmapLoadCacheKey(const QString& path) {
    const QFileInfo info(path);
    constexpr unsigned kPixmapType = 0;
    // The integer widths are part of the key: each byte gives two digits, so the time takes 8, the
    // size 16 and the type 8. A changed time or size gives another key, so an old picture is not
    // found for a changed file.
    return QStringLiteral("qt_pixmap") + info.absoluteFilePath() +
           KeyHex(static_cast<unsigned>(info.lastModified().toSecsSinceEpoch())) +
           KeyHex(static_cast<quint64>(info.size())) + KeyHex(kPixmapType);
}

void PreloadStylePixmaps() {
    // Fusion's group-box frame, drawn in the first paint.
    const QString frame =
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
    const QString key = PixmapLoadCacheKey(frame);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) return;
    const QPixmap pixmap = PngPixmap(frame);
    // A picture that could not be read is not cached, which leaves the style to load the file
    // itself.
    if (!pixmap.isNull()) QPixmapCache::insert(key, pixmap);
}

}  // namespace ws
