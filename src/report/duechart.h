// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small chart of reviews due over the next 14 days: a bar a day, today's (with the
// overdue words) first, its count above it.

#include <QWidget>

#include <array>

class QPainter;

namespace ws {

void PaintDueChart(QPainter& painter, const QRectF& area, const std::array<int, 14>& perDay);

class DueChart : public QWidget {
    Q_OBJECT
public:
    explicit DueChart(QWidget* parent = nullptr);
    void SetCounts(const std::array<int, 14>& perDay);
    const std::array<int, 14>& counts() const { return counts_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<int, 14> counts_{};
};

}  // namespace ws
