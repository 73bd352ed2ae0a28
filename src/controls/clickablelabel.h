// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A label used as a button: a caption or picture that emits clicked() by the one rule of
// ClickRule. Presses on it never reach the panel below. Where the program marks it
// clickable, the pointer over it is the hand. Once something listens to clicked() it is a
// button for the keyboard and screen readers too (keyboardreach.h): Tab reaches it, Space
// and Enter click it.

#include "controls/clickrule.h"

#include <QLabel>

namespace ws {

class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget* parent = nullptr);

    void SetMarkedClickable(bool marked);

signals:
    void clicked();
    // The pointer moved over the enabled label, with or without a button held.
    void pointerMoved();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void connectNotify(const QMetaMethod& signal) override;

private:
    ClickRule rule_;
};

// The loudspeaker the child clicks to hear a word again (32 x 32 pixels).
ClickableLabel* MakeLoudspeaker(QWidget* parent, const char* name, const QRect& rect);

}  // namespace ws
