#pragma once
// A device-context-like drawing surface over a persistent QImage: the raster layer the
// picture transitions draw with. Pixel-exact and deterministic: every operation works on
// the 32-bit pixel words of a Format_RGB32 image, never through QPainter.

#include <QImage>

#include <cstdint>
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
    Surface();
    Surface(int width, int height);  // a compatible memory surface, cleared to black
    // Copies take the image and the pen, never `onRefresh`: that belongs to the place on
    // screen, not to the pixels.
    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    ~Surface();

    // Surfaces alive in this process; the mask transition's two work surfaces must not
    // outlive it, finished or cancelled.
    static int LiveCount();

    int width() const;
    int height() const;
    QImage& image() { return image_; }
    const QImage& image() const { return image_; }
    QRgb pixel(int x, int y) const;  // 0 outside the surface

    void Fill(QRgb color);
    // Keeps the surface's size: clears to `back`, then copies `image` from the top-left,
    // cut off at the right and bottom.
    void setImage(const QImage& image, QRgb back = 0xFFFFFFFF);

    // Copies (x, y, w, h) of `src` at (sx, sy) to (x, y) here, clipped to both surfaces; a
    // width or height of 0 or less copies nothing. An unknown op copies nothing.
    void BitBlt(int x, int y, int w, int h, const Surface& src, int sx, int sy, RasterOp op);

    void SelectBlackPen();  // the default pen
    void SelectWhitePen();  // the stock WHITE_PEN
    void MoveToEx(int x, int y);
    // Bresenham from the current position; the end point is not painted and becomes the
    // current position. Pixels outside the surface are skipped.
    void LineTo(int x, int y);
    // The ellipse inscribed in the pixels left..right-1 x top..bottom-1 (the corners are
    // put in order first), filled with the default white brush and outlined with the
    // current pen. An empty rectangle draws nothing.
    void Ellipse(int left, int top, int right, int bottom);

    // Shows the image on screen, where the surface is on screen (a picture box sets this).
    std::function<void()> onRefresh;
    void Refresh() {
        if (onRefresh) onRefresh();
    }

private:
    void span(int y, int x0, int x1, QRgb color);  // x0..x1 inclusive, clipped

    QImage image_;
    QRgb pen_ = 0xFF000000;
    int penX_ = 0, penY_ = 0;
};

}  // namespace ws
