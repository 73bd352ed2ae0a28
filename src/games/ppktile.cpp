// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/ppktile.h"

#include "controls/colours.h"
#include "controls/designfont.h"
#include "controls/keyboardreach.h"
#include "controls/twips.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace ws {

PpkTile::PpkTile(int16_t index, const QString& caption, QWidget* parent)
    : QLabel(caption, parent), index_(index) {
    setObjectName(QStringLiteral("picChar_%1").arg(index));
    const QFont arial = DesignFont(QStringLiteral("Arial"), 48);
    setFont(arial);
    SetTextColor(this, colours::kPurple);
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
    // Carrying follows the pointer with no button held.
    setMouseTracking(true);
}

void PpkTile::SetPicked(bool picked) {
    if (picked_ == picked) return;
    picked_ = picked;
    update();
}

void PpkTile::paintEvent(QPaintEvent*) {
    const QString letter = text();
    if (letter.isEmpty()) return;
    QPainter p(this);
    if (picked_) PaintFocusFrame(this, p);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF fm(font());
    const QRectF ink = fm.tightBoundingRect(letter);
    const double advance = fm.horizontalAdvance(letter);
    // A wide letter (W, m) is squeezed into the tile rather than clipped.
    const double sx = advance > width() ? width() / advance : 1.0;
    QPainterPath path;
    const double baseline = (height() - ink.height()) / 2.0 - ink.top();
    path.addText(QPointF(-advance / 2.0, baseline), font(), letter);
    p.translate(width() / 2.0, 0);
    p.scale(sx, 1.0);
    // A pale rim keeps the letter readable on dark and busy backgrounds.
    p.strokePath(path, QPen(QColor(255, 255, 255, 200), 3.0, Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
    p.fillPath(path, palette().color(QPalette::WindowText));
}

void PpkTile::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (!onPress) return;
    const QPointF pos = event->position();
    // Last use of this tile: the press may end the word and replace every tile.
    onPress(index_, event->button(), static_cast<float>(pos.x() * kTwipsPerPixel),
            static_cast<float>(pos.y() * kTwipsPerPixel));
}

void PpkTile::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!onMove) return;
    const QPointF pos = event->position();
    onMove(index_, static_cast<float>(pos.x() * kTwipsPerPixel),
           static_cast<float>(pos.y() * kTwipsPerPixel));
}

void PpkTile::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void PpkTile::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

}  // namespace ws
