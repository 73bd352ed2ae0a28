// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A device-context-like drawing surface over a persistent QImage: the raster layer the
// picture transitions draw with. Pixel-exact and deterministic: every operation works on
// the 32-bit pixel words of a Format_RGB32 image, never through QPainter.

#include <QImage>
#include <QRect>
#include <QRegion>

#include <array>
#include <cstdint>
#include <functional>

namespace ws {

enum RasterOp : uint32_t {
    SRCCOPY = 0x00CC0020,
    NOTSRCCOPY = 0x00330008,
    SRCAND = 0x008800C6,
    SRCPAINT = 0x00EE0086,
};

// The pixels a surface's operations changed, as a few rectangles: one box would grow to
// the whole picture for two bands or a few scattered lines; many boxes cost more to show
// than they save. A rectangle joins one it touches when that wastes nothing, and once the
// list is full the one that grows least takes it; rectangles that overlap more than the
// gaps between them become their bounding box.
class ChangedArea {
public:
    void Add(const QRect& r);
    bool isEmpty() const { return count_ == 0; }
    int count() const { return count_; }
    const QRect& operator[](int i) const { return rects_[static_cast<size_t>(i)]; }
    QRegion region() const;
    void Clear() { count_ = 0; }

private:
    void AddApart(const QRect& r);

    static constexpr int kMax = 4;
    std::array<QRect, kMax> rects_;
    int count_ = 0;
};

class Surface {
public:
    Surface();
    Surface(int width, int height);  // a compatible memory surface, cleared to black
    // Cleared to `color`. Surfaces of one size and colour share their pixels until one of
    // them is drawn on, as every surface shares an image set on it (setImage).
    Surface(int width, int height, QRgb color);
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
    // Writes through the writable image are not seen pixel by pixel: taking it marks the
    // whole surface changed for the screen (it does not count as a revision).
    QImage& image() {
        MarkAllChanged();
        return image_;
    }
    const QImage& image() const { return image_; }
    QRgb pixel(int x, int y) const;  // 0 outside the surface

    void Fill(QRgb color);
    // Keeps the surface's size: clears to `back`, then copies `image` from the top-left,
    // cut off at the right and bottom.
    void setImage(const QImage& image, QRgb back = 0xFFFFFFFF);

    // Copies (x, y, w, h) of `src` at (sx, sy) to (x, y) here, clipped to both surfaces; a
    // width or height of 0 or less copies nothing. An unknown op copies nothing.
    void BitBlt(int x, int y, int w, int h, const Surface& src, int sx, int sy, RasterOp op);

    // One step of the mask transition over `r`, the same pixels as the four copies
    //   T = ~M; D &= T; M &= S; D |= M
    // in that order, in one pass instead of four (all four surfaces at least r's size).
    static void MaskStep(Surface& dest, Surface& mask, Surface& inverse, const Surface& src,
                         const QRect& r);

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

    // What the operations changed since the last TakeChanged: where the screen differs
    // from the surface (the picture box shows just that on Refresh).
    const ChangedArea& changed() const { return changed_; }
    ChangedArea TakeChanged();
    void MarkAllChanged() { changed_.Add(image_.rect()); }
    // Counts the drawing operations on this surface (not writes through image()): a
    // transition that draws only what moved sees from it that someone else drew meanwhile.
    uint64_t revision() const { return revision_; }

private:
    void span(int y, int x0, int x1, QRgb color);  // x0..x1 inclusive, clipped

    QImage image_;
    QRgb pen_ = 0xFF000000;
    int penX_ = 0, penY_ = 0;
    ChangedArea changed_;
    uint64_t revision_ = 0;
};

}  // namespace ws
