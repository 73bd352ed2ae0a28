// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/designedlook.h"

#include "controls/keyboardreach.h"

#include <QApplication>
#include <QAbstractScrollArea>
#include <QIcon>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>

namespace ws {

// Gives the application one fixed look whatever the desktop's theme: a light palette, a font, an
// icon theme and Fusion drawing with a focus frame of its own. ApplyDesignedLook installs them
// all, taking the style from MakeDesignedStyle and the colours from DesignedPalette, which derives
// most greys from one background shade. For edits, buttons and scrolling views the style lets
// Fusion draw first and then paints the frame on top.
QPalette DesignedPalette() {
    // Qt's own light Fusion colours; a test holds them equal to the palette Qt gives without
    // a desktop theme.
    const QColor windowText(Qt::black);
    const QColor back(239, 239, 239);
    // lighter(150) multiplies the brightness by 1.5, and 239 goes past 255, so this is plain
    // white. darker(150) divides by 1.5, which makes dark about 159.
    const QColor light = back.lighter(150);
    const QColor mid = back.darker(130);
    const QColor dark = back.darker(150);
    const QColor shadow = dark.darker(135);
    const QColor disabledText(190, 190, 190);
    QColor placeholder(Qt::black);
    placeholder.setAlpha(128);

    QPalette p(windowText, back, light, dark, mid, Qt::black, Qt::white);
    p.setBrush(QPalette::Midlight, mid.lighter(110));
    p.setBrush(QPalette::Button, back);
    p.setBrush(QPalette::Shadow, shadow);
    p.setBrush(QPalette::HighlightedText, Qt::white);
    // The calls above that name no group set all three groups. The disabled brushes come after
    // them, or Shadow's would be overwritten.
    p.setBrush(QPalette::Disabled, QPalette::Text, disabledText);
    p.setBrush(QPalette::Disabled, QPalette::WindowText, disabledText);
    p.setBrush(QPalette::Disabled, QPalette::ButtonText, disabledText);
    p.setBrush(QPalette::Disabled, QPalette::Base, back);
    p.setBrush(QPalette::Disabled, QPalette::Dark, QColor(209, 209, 209).darker(110));
    p.setBrush(QPalette::Disabled, QPalette::Shadow, shadow.lighter(150));
    // Active and inactive share one colour, so a selection looks the same when its window loses
    // the focus.
    p.setBrush(QPalette::Active, QPalette::Highlight, QColor(48, 140, 198));
    p.setBrush(QPalette::Inactive, QPalette::Highlight, QColor(48, 140, 198));
    p.setBrush(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
    p.setBrush(QPalette::PlaceholderText, placeholder);
    return p;
}

namespace {

class DesignedStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // Replaces the base style's focus rectangle instead of adding to it. No state is tested,
        // since asking for this element already means a focus mark is wanted.
        if (element == PE_FrameFocusRect) {
            PaintFocusFrame(*painter, option->rect);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element == PE_FrameLineEdit && Focused(option)) PaintFocusFrame(*painter, option->rect);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        // The base draws first, or it would cover the frame. Other widgets draw a CE_ShapedFrame
        // too, labels among them, and the cast keeps those out.
        QProxyStyle::drawControl(element, option, painter, widget);
        // A list, table or text view: its frame, as Fusion outlines it.
        if (element == CE_ShapedFrame && Focused(option) && qobject_cast<const QAbstractScrollArea*>(widget))
            PaintFocusFrame(*painter, option->rect);
        if (element == CE_PushButtonBevel && Focused(option)) PaintFocusFrame(*painter, option->rect);
    }

private:
    // Both flags are needed: a control focused by a click has the first without the second and
    // gets no frame.
    static bool Focused(const QStyleOption* option) {
        return (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange);
    }
};

}  // namespace

// The proxy takes ownership of the Fusion style. Null when Qt cannot create Fusion, and
// ApplyDesignedLook then leaves the present style in place.
QStyle* MakeDesignedStyle() {
    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    return fusion ? new DesignedStyle(fusion) : nullptr;
}

QFont DesignedDefaultFont() { return QFont(QStringLiteral("Sans Serif"), 9); }

void ApplyDesignedLook() {
    if (QStyle* designed = MakeDesignedStyle()) QApplication::setStyle(designed);
    const QPalette palette = DesignedPalette();
    QApplication::setPalette(palette);
    QToolTip::setPalette(palette);
    QApplication::setFont(DesignedDefaultFont());
    // Message boxes take their pictures from the style, not from the desktop's icon theme.
    QIcon::setThemeName(QStringLiteral("hicolor"));
}

}  // namespace ws
