// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/pngasset.h"

#include <QBuffer>
#include <QImageReader>

namespace ws {

// Decodes pictures with the format named and detection by content switched off; a file that cannot
// be read gives a null pixmap, which PngIcon turns into an empty icon.
QPixmap PngPixmap(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QImage WordPictureImage(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    QByteArray data = bytes;
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    // Reached only when the JPEG decoder failed; the image stays null if this fails too.
    if (image.isNull()) image = QImage::fromData(bytes);
    return image;
}

QIcon PngIcon(const QString& path) {
    const QPixmap pixmap = PngPixmap(path);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

}  // namespace ws
