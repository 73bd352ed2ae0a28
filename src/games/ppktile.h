// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One letter tile of the arrange game: the letter drawn straight over the panel's
// background, scaled down sideways when it is wider than the tile. Presses and pointer moves
// go to the panel with the tile's index and the point in twips relative to the tile.

#include <QLabel>

#include <cstdint>
#include <functional>

namespace ws {

class PpkTile : public QLabel {
    Q_OBJECT
public:
    PpkTile(int16_t index, const QString& caption, QWidget* parent);

    int16_t index() const { return index_; }
    // Picked by the keyboard: framed, so the child sees which tile Space lifts.
    void SetPicked(bool picked);

    std::function<void(int16_t index, Qt::MouseButton button, float x, float y)> onPress;
    std::function<void(int16_t index, float x, float y)> onMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The second press of a fast double press arrives as a double-click; the default would
    // count it as another press.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int16_t index_;
    bool picked_ = false;
};

}  // namespace ws
