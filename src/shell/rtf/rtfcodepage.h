// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows code pages as rich text names them (\ansicpgN, \fcharsetN, \cpgN).

#include <QByteArrayView>
#include <QString>

namespace ws {

constexpr int kRtfDefaultCodePage = 1252;

// The code page a font's \fcharset implies, or 0 for ANSI, default and symbol fonts, whose
// bytes follow the document's code page.
int CodePageOfCharset(int charset);

// Bytes in a Windows code page; pages the converter does not know read as windows-1252.
// Malformed sequences never fail, they become replacement or private-use characters.
QString DecodeCodePage(QByteArrayView bytes, int codePage);

}  // namespace ws
