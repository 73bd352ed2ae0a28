// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/colours.h"

#include <QWidget>

namespace ws {

// Both functions change one role in a copy of the widget's palette and set it back, so its other
// roles stay.
void SetTextColor(QWidget* w, const QColor& color) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Active, QPalette::WindowText, color);
    pal.setColor(QPalette::Inactive, QPalette::WindowText, color);
    w->setPalette(pal);
}

void SetBackColor(QWidget* w, const QColor& color) {
    w->setAutoFillBackground(true);
    const QPalette& now = w->palette();
    // A colour that matches merely by inheritance is still set; only a repeat call stops here.
    if (now.isBrushSet(QPalette::Active, QPalette::Window) && now.color(QPalette::Window) == color)
        return;
    QPalette pal = now;
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
}

}  // namespace ws
