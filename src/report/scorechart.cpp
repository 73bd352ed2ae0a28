// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/scorechart.h"

#include "report/reportfigures.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace ws {

namespace {
// Draws a learner's rounds over time as two lines, tests in blue and dictations in pink, over a
// grid from 0 to 100 percent. ScoreChart holds the points and repaints through PaintScoreChart,
// which takes a painter and an area, so the same drawing serves the widget and the printed report.
// Margins and marks are multiples of the font height, so they grow with the painter's font. Points
// must come in time order, because the first and last set the ends of the time axis.
const QColor kTestColour(0, 90, 200);
const QColor kDictationColour(200, 40, 120);
}

void PaintScoreChart(QPainter& p, const QRectF& area, const std::vector<RoundShare>& points) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF fm(p.font());
    const qreal unit = fm.height();
    const QRectF plot = area.adjusted(fm.horizontalAdvance("100%") + unit * 0.5, unit * 1.6,
                                      -unit * 0.8, -unit * 1.6);
    p.fillRect(area, Qt::white);
    p.setPen(QPen(QColor(200, 200, 200), 0));
    for (int pct = 0; pct <= 100; pct += 25) {
        const qreal y = plot.bottom() - plot.height() * pct / 100.0;
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(Qt::black);
        p.drawText(QRectF(area.left(), y - unit / 2, plot.left() - area.left() - unit * 0.3, unit),
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1%").arg(pct));
        p.setPen(QPen(QColor(200, 200, 200), 0));
    }
    p.setPen(QPen(Qt::black, 0));
    p.drawRect(plot);

    // The legend along the top.
    qreal x = plot.left();
    for (Activity a : {Activity::UnitTest, Activity::Dictation}) {
        const QColor c = a == Activity::UnitTest ? kTestColour : kDictationColour;
        p.setPen(QPen(c, unit * 0.15));
        p.drawLine(QPointF(x, area.top() + unit * 0.7), QPointF(x + unit * 1.5, area.top() + unit * 0.7));
        p.setPen(Qt::black);
        const QString name = ActivityName(a) + (a == Activity::Dictation
                                                    ? QStringLiteral("（第一次写对）")
                                                    : QString());
        p.drawText(QPointF(x + unit * 1.8, area.top() + unit * 0.7 + fm.ascent() / 2.5), name);
        x += unit * 2.4 + fm.horizontalAdvance(name) + unit;
    }
    if (points.empty()) {
        p.drawText(plot, Qt::AlignCenter, QStringLiteral("这个单元还没有测试或听写的成绩"));
        // The save above needs its restore on this early way out too, as the printed report goes
        // on drawing with the same painter.
        p.restore();
        return;
    }
    const qint64 first = points.front().time.toMSecsSinceEpoch();
    const qint64 last = points.back().time.toMSecsSinceEpoch();
    // At least 1 ms, so rounds with the same time do not divide by zero. Being a qreal, it also
    // keeps the division below from cutting to whole numbers.
    const qreal span = std::max<qint64>(last - first, 1);
    auto at = [&](const RoundShare& s) {
        // A single round stands in the middle. Otherwise the place follows the time: with rounds
        // on days 0, 2 and 8, the second lies at 2 / 8 = 0.25 of the width.
        const qreal fx = points.size() == 1 ? 0.5 : (s.time.toMSecsSinceEpoch() - first) / span;
        return QPointF(plot.left() + fx * plot.width(), plot.bottom() - s.share * plot.height());
    };
    for (Activity a : {Activity::UnitTest, Activity::Dictation}) {
        const QColor c = a == Activity::UnitTest ? kTestColour : kDictationColour;
        QPainterPath path;
        bool started = false;
        for (const RoundShare& s : points) {
            if (s.activity != a) continue;
            started ? path.lineTo(at(s)) : path.moveTo(at(s));
            started = true;
        }
        p.setPen(QPen(c, unit * 0.12));
        p.drawPath(path);
        p.setBrush(c);
        for (const RoundShare& s : points)
            if (s.activity == a) p.drawEllipse(at(s), unit * 0.18, unit * 0.18);
        // The brush is cleared again, or the next activity's path would be filled as a shape.
        p.setBrush(Qt::NoBrush);
    }
    p.setPen(Qt::black);
    const QRectF labels(plot.left(), plot.bottom() + unit * 0.2, plot.width(), unit);
    const bool room = plot.width() > fm.horizontalAdvance(QStringLiteral("0000-00-00")) * 4;
    for (const ChartDayLabel& l : ChartDayLabels(points, room))
        p.drawText(labels, l.align | Qt::AlignTop, l.text);
    p.restore();
}

std::vector<ChartDayLabel> ChartDayLabels(const std::vector<RoundShare>& points, bool roomBetween) {
    if (points.empty()) return {};
    const QString fmt = QStringLiteral("yyyy-MM-dd");
    const QDateTime first = points.front().time, last = points.back().time;
    const QString firstDay = first.toLocalTime().toString(fmt);
    const QString lastDay = last.toLocalTime().toString(fmt);
    // One day only: its points spread over the whole width, so its date stands in the middle.
    if (firstDay == lastDay) return {{Qt::AlignHCenter, firstDay}};
    std::vector<ChartDayLabel> out{{Qt::AlignLeft, firstDay}, {Qt::AlignRight, lastDay}};
    const QString midDay =
        first.addMSecs(first.msecsTo(last) / 2).toLocalTime().toString(fmt);
    // The middle of the time span is also the middle of the axis, so a centred label is true to
    // its place. From the 1st to the 9th at the same hour it shows the 5th; from the 1st to the
    // 2nd it would repeat one of the ends and is left out.
    if (roomBetween && midDay != firstDay && midDay != lastDay) out.push_back({Qt::AlignHCenter, midDay});
    return out;
}

ScoreChart::ScoreChart(QWidget* parent) : QWidget(parent) {
    setObjectName("chtScores");
    setMinimumHeight(180);
}

void ScoreChart::SetPoints(std::vector<RoundShare> points) {
    points_ = std::move(points);
    // This only queues a repaint; the new points show when Qt next calls paintEvent.
    update();
}

void ScoreChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintScoreChart(p, rect(), points_);
}

}  // namespace ws
