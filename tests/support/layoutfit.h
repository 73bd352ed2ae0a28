// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Geometry checks for windows whose texts must be read whole: a button's caption within its
// face, a title bar's text within the window's width.

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QStyle>

#include <gtest/gtest.h>

namespace ws::test {

// The main window's buttons: a border and no padding, a style sheet its dialogs inherit, where
// a button's size comes from its caption alone.
inline constexpr char kMainWindowButtons[] = "QPushButton { border: 1px solid rgb(128, 128, 160); }";

inline ::testing::AssertionResult CaptionFits(const QAbstractButton* b) {
    const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
    const QFontMetrics fm = b->fontMetrics();
    const int wide = fm.horizontalAdvance(b->text()) + margin;
    const int high = fm.height() + margin;
    const QRect face = b->contentsRect();
    if (wide <= face.width() && high <= face.height()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << '"' << b->text().toStdString() << "\" needs " << wide << 'x'
                                         << high << " in " << face.width() << 'x' << face.height();
}

// A window manager's title bar takes the application's font, give or take, beside an icon and
// three buttons.
inline ::testing::AssertionResult TitleFits(const QWidget* w) {
    constexpr int kTitleBarControls = 120;
    const int wide = QFontMetrics(QGuiApplication::font()).horizontalAdvance(w->windowTitle()) + kTitleBarControls;
    if (wide <= w->width()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the title needs " << wide << " px of " << w->width();
}

}  // namespace ws::test
