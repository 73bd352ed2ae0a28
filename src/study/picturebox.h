#pragma once
// A picture box with a persistent image: the picture is drawn at its own size from the
// top-left corner of the inner area (inside an optional 1-pixel border), never scaled.

#include "study/effects/surface.h"

#include <QWidget>

namespace ws {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    // `innerWidth` x `innerHeight` is the surface size (the transitions' W x H).
    PictureBox(int innerWidth, int innerHeight, bool border, QWidget* parent = nullptr);

    Surface& surface() { return surface_; }
    // Loads a picture file (a missing or unreadable file leaves the back colour).
    bool LoadPicture(const QString& path);
    void SetPicture(const QImage& image);  // the surface's image, at its own size

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Surface surface_;
    bool border_;
};

}  // namespace ws
