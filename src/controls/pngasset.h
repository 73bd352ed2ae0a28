// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures and icons from the program's own PNG files, and a word's picture from its plain
// bytes. Given only a file name (QIcon, QPixmap) or bytes, Qt finds the format by asking every
// image-format plugin, which loads them all with their libraries (TIFF, WebP, MNG …); naming
// the format leaves them unloaded.

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace ws {

QPixmap PngPixmap(const QString& path);
QIcon PngIcon(const QString& path);
// A word's picture: JPEG, as the packer writes them; a picture of another kind is still found
// by its content (and only then are the other plugins asked). Null for no picture.
QImage WordPictureImage(const QByteArray& bytes);

}  // namespace ws
