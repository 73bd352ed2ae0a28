// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The look every screen was designed in, whatever the desktop's theme: the Fusion style, its
// light palette, Qt's plain default font and no icon theme. Under a dark or high-contrast
// theme the designed lavender surfaces stay, so the theme's light or inverted texts on them
// would be unreadable; the program sets its own palette for every window instead.

#include <QFont>
#include <QPalette>

namespace ws {

// Fusion's light palette, as Qt gives it where no desktop theme speaks.
QPalette DesignedPalette();
QFont DesignedDefaultFont();

// Call once, right after the application object is made and before any window.
void ApplyDesignedLook();

}  // namespace ws
