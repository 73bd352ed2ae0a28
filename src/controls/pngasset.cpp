// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/pngasset.h"

#include <QImageReader>

namespace ws {

// Reads a PNG with format detection switched off; an unreadable file gives a null pixmap, and from
// that an empty icon.
QPixmap PngPixmap(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon PngIcon(const QString& path) {
    const QPixmap pixmap = PngPixmap(path);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

}  // namespace ws
