// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures and icons from the program's own PNG files. Given only a file name (QIcon, QPixmap),
// Qt finds the format by asking every image-format plugin, which loads them all with their
// libraries (TIFF, WebP, MNG …); naming the format leaves them unloaded.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace ws {

QPixmap PngPixmap(const QString& path);
QIcon PngIcon(const QString& path);

}  // namespace ws
