// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/designedlook.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>

namespace ws {

// Builds one fixed palette and font and installs them for the whole application, so nothing here
// is read from the desktop. Most shades are derived from a single grey, and the disabled group is
// then given its own paler entries.
QPalette DesignedPalette() {
    // Qt's own light Fusion colours; a test holds them equal to the palette Qt gives without
    // a desktop theme.
    const QColor windowText(Qt::black);
    const QColor back(239, 239, 239);
    // Grey 239 made half as bright again passes 255 and is capped, so this is white; mid comes to
    // about 239 / 1.3 = 184.
    const QColor light = back.lighter(150);
    const QColor mid = back.darker(130);
    const QColor dark = back.darker(150);
    const QColor shadow = dark.darker(135);
    const QColor disabledText(190, 190, 190);
    QColor placeholder(Qt::black);
    placeholder.setAlpha(128);

    // Fills all three colour groups alike, as does setBrush without a group. The Disabled entries
    // must therefore come later, or calls such as the one for Shadow would overwrite them.
    QPalette p(windowText, back, light, dark, mid, Qt::black, Qt::white);
    p.setBrush(QPalette::Midlight, mid.lighter(110));
    p.setBrush(QPalette::Button, back);
    p.setBrush(QPalette::Shadow, shadow);
    p.setBrush(QPalette::HighlightedText, Qt::white);
    p.setBrush(QPalette::Disabled, QPalette::Text, disabledText);
    p.setBrush(QPalette::Disabled, QPalette::WindowText, disabledText);
    p.setBrush(QPalette::Disabled, QPalette::ButtonText, disabledText);
    p.setBrush(QPalette::Disabled, QPalette::Base, back);
    p.setBrush(QPalette::Disabled, QPalette::Dark, QColor(209, 209, 209).darker(110));
    p.setBrush(QPalette::Disabled, QPalette::Shadow, shadow.lighter(150));
    p.setBrush(QPalette::Active, QPalette::Highlight, QColor(48, 140, 198));
    p.setBrush(QPalette::Inactive, QPalette::Highlight, QColor(48, 140, 198));
    p.setBrush(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
    p.setBrush(QPalette::PlaceholderText, placeholder);
    return p;
}

QFont DesignedDefaultFont() { return QFont(QStringLiteral("Sans Serif"), 9); }

void ApplyDesignedLook() {
    // The style comes before the palette because setting a style can reset the palette. If Fusion
    // cannot be created, the current style stays.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
    const QPalette palette = DesignedPalette();
    QApplication::setPalette(palette);
    // Tooltips keep a palette of their own, which the application's does not reach.
    QToolTip::setPalette(palette);
    QApplication::setFont(DesignedDefaultFont());
    // Message boxes take their pictures from the style, not from the desktop's icon theme.
    QIcon::setThemeName(QStringLiteral("hicolor"));
}

}  // namespace ws
