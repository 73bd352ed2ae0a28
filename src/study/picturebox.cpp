#include "study/picturebox.h"

#include <QMouseEvent>
#include <QPainter>

namespace ws {

PictureBox::PictureBox(int innerWidth, int innerHeight, bool border, QWidget* parent)
    : QWidget(parent), surface_(innerWidth, innerHeight), border_(border) {
    // The system window-background colour; also what a smaller picture leaves showing.
    setAutoFillBackground(false);
    surface_.Fill(palette().color(QPalette::Base).rgb());
    surface_.onRefresh = [this] { repaint(); };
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

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int inset = border_ ? 1 : 0;
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.drawImage(inset, inset, surface_.image());
    if (border_) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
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
