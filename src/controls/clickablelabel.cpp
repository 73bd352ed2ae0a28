// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/clickablelabel.h"

#include "controls/labels.h"
#include "controls/pngasset.h"

#include <QMouseEvent>
#include <QPixmap>

namespace ws {

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent) {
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

ClickableLabel* MakeLoudspeaker(QWidget* parent, const char* name, const QRect& rect) {
    auto* speaker = MakeLabel<ClickableLabel>(parent, name, QString(), parent->font(), rect,
                                              QColor(), Qt::AlignLeft | Qt::AlignTop);
    speaker->setPixmap(PngPixmap(QStringLiteral(":/assets/loudspeaker.png")));
    return speaker;
}

}  // namespace ws
