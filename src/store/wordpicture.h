// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A word's picture, plain, for the screen to decode. The scrambled file is read in one guarded read
// of the file layer (no link followed, letter case aside) and turned plain in memory, so
// nothing plain lies on disk and nothing needs scrambling again. Only a file left plain by a
// killed run, or the default picture found scrambled, takes the store's conversion, which
// repairs it as before (scrambled again; the default picture left plain by design).

#include <QByteArray>
#include <QString>

namespace ws {

class AppFolder;
class mdu_MyCrypto;

// The picture's plain bytes; empty when the word has none (no safe file name, no file, a link
// in its place). The default picture is "ljy".
QByteArray ReadWordPicture(const AppFolder& folder, mdu_MyCrypto& crypto, const QString& english);

}  // namespace ws
