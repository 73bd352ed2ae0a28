#pragma once
// A device-context-like drawing surface over a persistent QImage: the raster layer the
// picture transitions draw with. Pixel-exact and deterministic.

#include <QImage>

#include <functional>

namespace ws {

enum RasterOp : uint32_t {
    SRCCOPY = 0x00CC0020,
    NOTSRCCOPY = 0x00330008,
    SRCAND = 0x008800C6,
    SRCPAINT = 0x00EE0086,
};

class Surface {
public:
    Surface() = default;
    Surface(int width, int height);  // a compatible memory surface, contents undefined (black)

    int width() const;
    int height() const;
    QImage& image() { return image_; }
    const QImage& image() const { return image_; }
    void setImage(const QImage& image);  // keeps the surface's size; draws from the top-left

    // Copies (x, y, w, h) of `src` at (sx, sy) to (x, y) here, clipped to both surfaces.
    void BitBlt(int x, int y, int w, int h, const Surface& src, int sx, int sy, RasterOp op);

    void SelectBlackPen();  // the default pen
    void SelectWhitePen();  // the stock WHITE_PEN
    void MoveToEx(int x, int y);
    void LineTo(int x, int y);  // does not paint the end point
    // Filled with the default white brush, outlined with the current pen.
    void Ellipse(int left, int top, int right, int bottom);

    // Shows the image on screen, where the surface is on screen (a picture box sets this).
    std::function<void()> onRefresh;
    void Refresh() {
        if (onRefresh) onRefresh();
    }

private:
    QImage image_;
    QRgb pen_ = 0xFF000000;
    int penX_ = 0, penY_ = 0;
};

}  // namespace ws
