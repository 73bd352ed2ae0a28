// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/picturebox.h"

#include "controls/keyboardreach.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cstdint>
#include <utility>

namespace ws {

PictureBox::PictureBox(int innerWidth, int innerHeight, bool border, QWidget* parent)
    // The system window-background colour; also what a smaller picture leaves showing.
    : QWidget(parent),
      surface_(innerWidth, innerHeight, palette().color(QPalette::Base).rgb()),
      border_(border) {
    setAutoFillBackground(false);
    // Every pixel of the box is painted (the picture, the back colour around it, the
    // border): nothing of the panel beneath needs drawing first, not in a transition's steps.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Only what the drawing changed goes to the screen: a transition step changes a strip
    // or a few lines, and copying the whole box each step was most of its cost.
    surface_.onRefresh = [this] {
        const int inset = border_ ? 1 : 0;
        // One rectangle at a time: a clip of several rectangles sends the painter down its
        // span-by-span path (with a thread pool), dearer than the whole box. But each
        // repaint is a flush to the screen of its own, which under X costs about what
        // another 40,000 pixels in one flush do: apart only where that saves.
        constexpr int64_t kFlushPixels = 40000;
        const ChangedArea changed = surface_.TakeChanged();
        QRect all;
        int64_t apart = 0;
        for (int i = 0; i < changed.count(); ++i) {
            all |= changed[i];
            apart += int64_t{changed[i].width()} * changed[i].height() + kFlushPixels;
        }
        if (all.isEmpty()) return;
        if (int64_t{all.width()} * all.height() + kFlushPixels <= apart) {
            repaint(all.translated(inset, inset));
            return;
        }
        for (int i = 0; i < changed.count(); ++i) repaint(changed[i].translated(inset, inset));
    };
    const int frame = border_ ? 2 : 0;
    resize(innerWidth + frame, innerHeight + frame);
}

bool PictureBox::LoadPicture(const QString& path) {
    QImage image(path);
    SetPicture(image);
    return !image.isNull();
}

void PictureBox::SetPicture(const QImage& image) {
    picture_ = image;
    surface_.setImage(image, palette().color(QPalette::Base).rgb());
    update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const int inset = border_ ? 1 : 0;
    const QImage& image = std::as_const(surface_).image();
    const QRect inner(QPoint(inset, inset), image.size());
    const QRect exposed = event->rect();
    const QRect shown = exposed & inner;
    if (shown != exposed) painter.fillRect(exposed, palette().color(QPalette::Base));
    if (!shown.isEmpty()) painter.drawImage(shown, image, shown.translated(-inset, -inset));
    if (border_) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (ShowsKeyboardFocus(this)) PaintFocusFrame(this, painter);
}

void PictureBox::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void PictureBox::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    click_.Press(event->button(), rect().contains(event->position().toPoint()), isEnabled());
    QWidget::mousePressEvent(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        click_.Release(event->button(), rect().contains(event->position().toPoint()), isEnabled());
    QWidget::mouseReleaseEvent(event);
    if (click) emit clicked();
}

}  // namespace ws
