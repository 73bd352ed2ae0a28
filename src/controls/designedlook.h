// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The look every screen was designed in, whatever the desktop's theme: the Fusion style, its
// light palette, Qt's plain default font and no icon theme. Under a dark or high-contrast
// theme the designed lavender surfaces stay, so the theme's light or inverted texts on them
// would be unreadable; the program sets its own palette for every window instead.

#include <QFont>
#include <QPalette>

class QStyle;

namespace ws {

// Fusion's light palette, as Qt gives it where no desktop theme speaks.
QPalette DesignedPalette();
QFont DesignedDefaultFont();

// Fusion, with the focus drawn as the designed frame (keyboardreach.h) wherever Fusion draws
// its own: Fusion's pale blue outline has under 3:1 contrast on the lavender windows.
QStyle* MakeDesignedStyle();

// Call once, right after the application object is made and before any window.
void ApplyDesignedLook();

}  // namespace ws
