// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture box with a persistent image: the picture is drawn at its own size from the
// top-left corner of the inner area (inside an optional 1-pixel border), never scaled.
// The image is the surface the transitions draw on; Refresh of the surface repaints the
// box at once.

#include "controls/clickrule.h"
#include "study/effects/surface.h"

#include <QImage>
#include <QWidget>

namespace ws {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    // `innerWidth` x `innerHeight` is the surface size (the transitions' W x H). The box
    // starts that size plus its border; it may be given another size later, which crops or
    // pads what is shown but never changes the surface.
    PictureBox(int innerWidth, int innerHeight, bool border, QWidget* parent = nullptr);

    Surface& surface() { return surface_; }
    const Surface& surface() const { return surface_; }
    // The picture last loaded or set, as loaded (it may be larger than the surface).
    const QImage& picture() const { return picture_; }

    // Loads a picture file; a missing or unreadable file leaves the back colour and gives
    // false.
    bool LoadPicture(const QString& path);
    void SetPicture(const QImage& image);  // the surface's image, at its own size

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    Surface surface_;
    QImage picture_;
    bool border_;
    ClickRule click_;
};

}  // namespace ws
