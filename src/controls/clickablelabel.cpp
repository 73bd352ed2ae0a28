// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/clickablelabel.h"

#include "controls/keyboardreach.h"
#include "controls/labels.h"
#include "controls/pngasset.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

namespace ws {

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent) {
    InstallPressableAccessibility();
    setAttribute(Qt::WA_NoMousePropagation);
    setMouseTracking(true);  // the moves that matter are made with no button held
}

void ClickableLabel::SetMarkedClickable(bool marked) {
    if (marked)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
    rule_.Press(event->button(), rect().contains(event->position().toPoint()), isEnabled());
    event->accept();
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        rule_.Release(event->button(), rect().contains(event->position().toPoint()), isEnabled());
    event->accept();
    if (click) emit clicked();
}

void ClickableLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends press, release, double-click, release: a double press is one click, as a
    // label's click and double-click always were.
    rule_.Cancel();
    event->accept();
}

void ClickableLabel::mouseMoveEvent(QMouseEvent* event) {
    if (isEnabled()) emit pointerMoved();
    QLabel::mouseMoveEvent(event);
}

void ClickableLabel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool presses = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (presses && !(event->modifiers() & ~Qt::KeypadModifier) && IsPressable(this)) {
        event->accept();
        if (!event->isAutoRepeat() && isEnabled()) emit clicked();
        return;
    }
    event->ignore();  // the panel's own keys
}

void ClickableLabel::paintEvent(QPaintEvent* event) {
    if (focusPolicy() == Qt::NoFocus || text().isEmpty()) {
        QLabel::paintEvent(event);
    } else {
        // A label that takes the focus lays its text out through a text document, a pixel
        // off from the plain drawing every screen was designed with; this is that drawing.
        QPainter painter(this);
        drawFrame(&painter);
        QStyleOption option;
        option.initFrom(this);
        int flags = QStyle::visualAlignment(layoutDirection(), alignment()) | Qt::TextExpandTabs;
        if (wordWrap()) flags |= Qt::TextWordWrap;
        const int m = margin();
        style()->drawItemText(&painter, contentsRect().adjusted(m, m, -m, -m), flags,
                              option.palette, isEnabled(), text(), foregroundRole());
    }
    if (!ShowsKeyboardFocus(this)) return;
    QPainter painter(this);
    PaintFocusFrame(this, painter);
}

// QLabel's own handlers would only pass the focus to its text document.
void ClickableLabel::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void ClickableLabel::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void ClickableLabel::connectNotify(const QMetaMethod& signal) {
    if (signal == QMetaMethod::fromSignal(&ClickableLabel::clicked)) MarkPressable(this);
    QLabel::connectNotify(signal);
}

ClickableLabel* MakeLoudspeaker(QWidget* parent, const char* name, const QRect& rect) {
    auto* speaker = MakeLabel<ClickableLabel>(parent, name, QString(), parent->font(), rect,
                                              QColor(), Qt::AlignLeft | Qt::AlignTop);
    speaker->setPixmap(PngPixmap(QStringLiteral(":/assets/loudspeaker.png")));
    speaker->setAccessibleName(QStringLiteral("朗读"));
    return speaker;
}

}  // namespace ws
