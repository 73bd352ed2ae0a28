// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart of one unit's unit-test and dictation shares over time: a line per activity,
// dates along the bottom. Drawn with QPainter, so the same drawing serves the window and
// the printed page, and the program loads no chart library.

#include "progress/progressstore.h"
#include "progress/reportreads.h"

#include <QWidget>

#include <vector>

class QPainter;

namespace ws {

void PaintScoreChart(QPainter& painter, const QRectF& area, const std::vector<RoundShare>& points);

struct ChartDayLabel {
    Qt::Alignment align;  // left: the first day, right: the last, centred: one between
    QString text;
};
// The dates under the chart: the first day, the last and, with `roomBetween`, the day between,
// each day once however many points fall on it. Points oldest first.
std::vector<ChartDayLabel> ChartDayLabels(const std::vector<RoundShare>& points, bool roomBetween);

class ScoreChart : public QWidget {
    Q_OBJECT
public:
    explicit ScoreChart(QWidget* parent = nullptr);
    void SetPoints(std::vector<RoundShare> points);
    const std::vector<RoundShare>& points() const { return points_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<RoundShare> points_;
};

}  // namespace ws
