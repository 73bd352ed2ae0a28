// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures Qt's Fusion style draws frames with, put in Qt's pixmap cache ahead of the
// style. The style reads them by file name only, and such a read makes Qt load every
// image-format plugin (TIFF, WebP, MNG … with their libraries) to ask each about the file.
// Read here with the format named and cached under the key QPixmap::load looks for, the
// style finds them and nothing more is loaded. Should Qt's key change, the style reads the
// file as before: slower, never wrong.

#include <QString>

namespace ws {

// The key under which QPixmap::load(path) caches and finds the file's picture.
QString PixmapLoadCacheKey(const QString& path);

void PreloadStylePixmaps();

}  // namespace ws
