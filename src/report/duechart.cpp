// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/duechart.h"

#include <QPainter>

#include <algorithm>

namespace ws {

namespace {
// Draws fourteen daily counts as bars, the first one, today, in its own colour. SetCounts stores
// the counts and asks for a repaint; paintEvent then hands them to PaintDueChart, which can draw
// on any painter and area.
const QColor kBar(70, 130, 200);
const QColor kToday(220, 110, 40);
}  // namespace

void PaintDueChart(QPainter& p, const QRectF& area, const std::array<int, 14>& perDay) {
    p.save();
    const QFontMetricsF fm(p.font());
    const qreal label = fm.height();
    // Keeps one text line free above the bars for the counts and one below for the day labels.
    const QRectF bars = area.adjusted(0, label, 0, -label);
    // At least 1, so fourteen zeros do not divide by zero below. With a highest count of 20 and
    // 100 units of height, a count of 5 gets 25.
    const int most = std::max(1, *std::max_element(perDay.begin(), perDay.end()));
    const qreal slot = bars.width() / 14;
    p.setPen(QColor(160, 160, 160));
    p.drawLine(bars.bottomLeft(), bars.bottomRight());
    for (int d = 0; d < 14; ++d) {
        const qreal x = bars.left() + d * slot;
        const qreal h = bars.height() * perDay[static_cast<size_t>(d)] / most;
        // The bar takes the middle 60% of its slot: in a slot 40 wide it starts at 8 and is 24
        // wide.
        const QRectF bar(x + slot * 0.2, bars.bottom() - h, slot * 0.6, h);
        p.fillRect(bar, d == 0 ? kToday : kBar);
        p.setPen(Qt::black);
        if (perDay[static_cast<size_t>(d)] > 0)
            p.drawText(QRectF(x, bar.top() - label, slot, label), Qt::AlignCenter,
                       QString::number(perDay[static_cast<size_t>(d)]));
        const QString day = d == 0 ? QStringLiteral("今天") : QString::number(d);
        p.drawText(QRectF(x, bars.bottom(), slot, label), Qt::AlignCenter, day);
    }
    p.restore();
}

DueChart::DueChart(QWidget* parent) : QWidget(parent) {
    setObjectName("chtDue");
    setMinimumHeight(90);
}

void DueChart::SetCounts(const std::array<int, 14>& perDay) {
    counts_ = perDay;
    update();
}

void DueChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintDueChart(p, QRectF(rect()).adjusted(4, 2, -4, -2), counts_);
}

}  // namespace ws
