// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/effects/surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace ws {

namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kOpaque = 0xFF000000;  // RGB32 keeps the top byte at 0xFF

int liveSurfaces = 0;

QImage blankImage(int width, int height, QRgb color) {
    if (width <= 0 || height <= 0) return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The last blank made, shared by the next surface of its size and colour (a reader's three
// picture boxes): Qt copies the pixels only when one of them is drawn on.
thread_local QImage lastBlank;

QImage sharedBlankImage(int width, int height, QRgb color) {
    if (lastBlank.isNull() || lastBlank.width() != width || lastBlank.height() != height ||
        lastBlank.pixel(0, 0) != color)
        lastBlank = blankImage(width, height, color);
    return lastBlank;
}

// Once no surface shows the last blank any more, it only takes memory.
void releaseUnusedBlank() {
    if (!lastBlank.isNull() && lastBlank.isDetached()) lastBlank = QImage();
}

// d[i] = op(d[i], s[i]), kept opaque. Four at a time so the compiler can use vector
// registers; the rows of a copy never overlap (a copy within one surface reads a copy).
template <class Op>
void Combine(QRgb* __restrict d, const QRgb* __restrict s, int n, Op op) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        d[i] = op(d[i], s[i]) | kOpaque;
        d[i + 1] = op(d[i + 1], s[i + 1]) | kOpaque;
        d[i + 2] = op(d[i + 2], s[i + 2]) | kOpaque;
        d[i + 3] = op(d[i + 3], s[i + 3]) | kOpaque;
    }
    for (; i < n; ++i) d[i] = op(d[i], s[i]) | kOpaque;
}

// The box of the pixels in which two images of one size differ (what a copy of the whole of
// one onto the other would change), or an empty box.
QRect DifferingBox(const QImage& a, const QImage& b) {
    int left = a.width(), right = -1, top = -1, bottom = -1;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        int lo = 0;
        const int n = a.width();
        while (lo < n && p[lo] == q[lo]) ++lo;
        if (lo == n) continue;
        int hi = n - 1;
        while (p[hi] == q[hi]) --hi;
        left = std::min(left, lo);
        right = std::max(right, hi);
        if (top < 0) top = y;
        bottom = y;
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Combines `rows` rows of `n` pixels, writing only from the first to the last pixel of
// each row that changes; gives the box of the changed pixels, relative to the first.
template <class Op>
QRect CombineRows(uchar* to, qsizetype toStride, const uchar* from, qsizetype fromStride, int n,
                  int rows, Op op) {
    if (n <= 2) {
        // A column or two: reading the destination first would cost a cache miss a row
        // and save the screen next to nothing.
        for (int j = 0; j < rows; ++j, from += fromStride, to += toStride) {
            const auto* s = reinterpret_cast<const QRgb*>(from);
            auto* d = reinterpret_cast<QRgb*>(to);
            d[0] = op(d[0], s[0]) | kOpaque;
            if (n == 2) d[1] = op(d[1], s[1]) | kOpaque;
        }
        return QRect(0, 0, n, rows);
    }
    int left = n, right = -1, top = -1, bottom = -1;
    for (int j = 0; j < rows; ++j, from += fromStride, to += toStride) {
        const auto* s = reinterpret_cast<const QRgb*>(from);
        auto* d = reinterpret_cast<QRgb*>(to);
        // Eight at a time first, a loop the compiler can put in vector registers.
        const auto differ8 = [&](int at) {
            QRgb diff = 0;
            for (int k = 0; k < 8; ++k) diff |= (op(d[at + k], s[at + k]) | kOpaque) ^ d[at + k];
            return diff != 0;
        };
        int lo = 0;
        while (lo + 8 <= n && !differ8(lo)) lo += 8;
        while (lo < n && (op(d[lo], s[lo]) | kOpaque) == d[lo]) ++lo;
        if (lo == n) continue;
        int hi = n - 1;
        while (hi - 8 >= lo && !differ8(hi - 7)) hi -= 8;
        while ((op(d[hi], s[hi]) | kOpaque) == d[hi]) --hi;
        if (hi == lo)
            d[lo] = op(d[lo], s[lo]) | kOpaque;
        else
            Combine(d + lo, s + lo, hi - lo + 1, op);
        left = std::min(left, lo);
        right = std::max(right, hi);
        if (top < 0) top = j;
        bottom = j;
    }
    if (top < 0) return QRect();
    return QRect(left, top, right - left + 1, bottom - top + 1);
}

void FillRow(QRgb* __restrict d, int n, QRgb color) {
    int i = 0;
    for (; i + 4 <= n; i += 4) d[i] = d[i + 1] = d[i + 2] = d[i + 3] = color;
    for (; i < n; ++i) d[i] = color;
}

int64_t Area(const QRect& r) { return r.isEmpty() ? 0 : int64_t{r.width()} * r.height(); }

int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

void ChangedArea::Add(const QRect& r) {
    AddApart(r);
    // Rectangles that overlap more than their gaps cost more drawn apart than as one.
    QRect all;
    int64_t sum = 0;
    for (int i = 0; i < count_; ++i) {
        all |= rects_[static_cast<size_t>(i)];
        sum += Area(rects_[static_cast<size_t>(i)]);
    }
    if (count_ > 1 && sum >= Area(all)) {
        rects_[0] = all;
        count_ = 1;
    }
}

void ChangedArea::AddApart(const QRect& r) {
    if (r.isEmpty()) return;
    for (int i = 0; i < count_; ++i) {
        QRect& a = rects_[static_cast<size_t>(i)];
        if (a.contains(r)) return;
        const QRect both = a | r;
        if (Area(both) == Area(a) + Area(r) - Area(a & r)) {
            a = both;
            return;
        }
    }
    if (count_ < kMax) {
        rects_[static_cast<size_t>(count_++)] = r;
        return;
    }
    int best = 0;
    int64_t bestGrowth = INT64_MAX;
    for (int i = 0; i < count_; ++i) {
        const QRect& a = rects_[static_cast<size_t>(i)];
        const int64_t growth = Area(a | r) - Area(a);
        if (growth < bestGrowth) {
            bestGrowth = growth;
            best = i;
        }
    }
    rects_[static_cast<size_t>(best)] |= r;
}

QRegion ChangedArea::region() const {
    QRegion all;
    for (int i = 0; i < count_; ++i) all += rects_[static_cast<size_t>(i)];
    return all;
}

Surface::Surface() { ++liveSurfaces; }

Surface::Surface(int width, int height) : image_(blankImage(width, height, kBlack)) {
    ++liveSurfaces;
}

Surface::Surface(int width, int height, QRgb color)
    : image_(width > 0 && height > 0 ? sharedBlankImage(width, height, color | kOpaque) : QImage()) {
    ++liveSurfaces;
}

Surface::Surface(const Surface& other)
    : image_(other.image_), pen_(other.pen_), penX_(other.penX_), penY_(other.penY_) {
    ++liveSurfaces;
}

Surface& Surface::operator=(const Surface& other) {
    image_ = other.image_;
    pen_ = other.pen_;
    penX_ = other.penX_;
    penY_ = other.penY_;
    MarkAllChanged();
    ++revision_;
    return *this;
}

Surface::~Surface() { --liveSurfaces; }

int Surface::LiveCount() { return liveSurfaces; }

ChangedArea Surface::TakeChanged() {
    ChangedArea taken = changed_;
    changed_.Clear();
    return taken;
}

int Surface::width() const { return image_.width(); }
int Surface::height() const { return image_.height(); }

QRgb Surface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return 0;
    return image_.pixel(x, y) | kOpaque;
}

void Surface::Fill(QRgb color) {
    if (image_.isNull()) return;
    image_.fill(color | kOpaque);
    MarkAllChanged();
    ++revision_;
}

void Surface::setImage(const QImage& image, QRgb back) {
    // An image that covers the surface exactly is shared, not copied (RGB32 is opaque).
    if (!image_.isNull() && image.size() == image_.size() &&
        image.format() == QImage::Format_RGB32) {
        image_ = image;
        MarkAllChanged();
        ++revision_;
        releaseUnusedBlank();
        return;
    }
    Fill(back);
    if (image_.isNull() || image.isNull()) return;
    const QImage rgb = image.format() == QImage::Format_RGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    const int w = std::min(width(), rgb.width());
    const int h = std::min(height(), rgb.height());
    for (int y = 0; y < h; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = 0; x < w; ++x) to[x] = from[x] | kOpaque;
    }
}

void Surface::BitBlt(int x, int y, int w, int h, const Surface& src, int sx, int sy, RasterOp op) {
    if (w <= 0 || h <= 0 || image_.isNull() || src.image_.isNull()) return;
    if (op != SRCCOPY && op != NOTSRCCOPY && op != SRCAND && op != SRCPAINT) return;

    // Offsets (i, j) into the rectangle that land inside both surfaces.
    const int64_t i0 = std::max<int64_t>({0, -int64_t{x}, -int64_t{sx}});
    const int64_t i1 = std::min<int64_t>({w, int64_t{width()} - x, int64_t{src.width()} - sx});
    const int64_t j0 = std::max<int64_t>({0, -int64_t{y}, -int64_t{sy}});
    const int64_t j1 = std::min<int64_t>({h, int64_t{height()} - y, int64_t{src.height()} - sy});
    if (i0 >= i1 || j0 >= j1) return;
    ++revision_;

    // A copy within one surface reads the rectangle as it was before the copy.
    QImage from = src.image_.format() == QImage::Format_RGB32
                      ? src.image_
                      : src.image_.convertToFormat(QImage::Format_RGB32);
    // Copying a surface onto one that shares its pixels, in place, changes nothing: it must
    // not cost the pixels a copy of their own either.
    if (op == SRCCOPY && x == sx && y == sy && from.constBits() == std::as_const(image_).constBits())
        return;
    // A copy of the whole of a surface of the same size takes its pixels as they are, shared
    // until one of the two is drawn on (RGB32 pixels are opaque already).
    if (op == SRCCOPY && x == 0 && y == 0 && sx == 0 && sy == 0 && &src != this &&
        from.size() == image_.size() && w >= width() && h >= height()) {
        const QRect changed = image_.format() == QImage::Format_RGB32
                                  ? DifferingBox(image_, from)
                                  : QRect(QPoint(), image_.size());
        image_ = from;
        changed_.Add(changed);
        releaseUnusedBlank();
        return;
    }
    if (&src == this) from = from.copy();
    if (image_.format() != QImage::Format_RGB32)
        image_ = image_.convertToFormat(QImage::Format_RGB32);

    const int n = static_cast<int>(i1 - i0);
    const qsizetype fromStride = from.bytesPerLine();
    const qsizetype toStride = image_.bytesPerLine();
    const uchar* fromRow = from.constBits() + (sy + j0) * fromStride + (sx + i0) * 4;
    uchar* toRow = image_.bits() + (y + j0) * toStride + (x + i0) * 4;
    // Only the pixels that change are written and marked, so a step that copies what is
    // already there (a wipe's revealed part) costs the screen nothing.
    const auto rows = [&](auto op) {
        return CombineRows(toRow, toStride, fromRow, fromStride, n, static_cast<int>(j1 - j0), op);
    };
    QRect changed;
    switch (op) {
        case SRCCOPY: changed = rows([](QRgb, QRgb b) { return b; }); break;
        case NOTSRCCOPY: changed = rows([](QRgb, QRgb b) { return ~b; }); break;
        case SRCAND: changed = rows([](QRgb a, QRgb b) { return a & b; }); break;
        case SRCPAINT: changed = rows([](QRgb a, QRgb b) { return a | b; }); break;
    }
    changed_.Add(changed.translated(static_cast<int>(x + i0), static_cast<int>(y + j0)));
}

void Surface::MaskStep(Surface& dest, Surface& mask, Surface& inverse, const Surface& src,
                       const QRect& r) {
    Surface* all[] = {&dest, &mask, &inverse};
    if (&src == &dest || &src == &mask || &src == &inverse || &dest == &mask ||
        &dest == &inverse || &mask == &inverse) {
        // Shared surfaces see each other's writes between the copies: take them one by one.
        const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
        inverse.BitBlt(x, y, w, h, mask, x, y, NOTSRCCOPY);
        dest.BitBlt(x, y, w, h, inverse, x, y, SRCAND);
        mask.BitBlt(x, y, w, h, src, x, y, SRCAND);
        dest.BitBlt(x, y, w, h, mask, x, y, SRCPAINT);
        return;
    }
    QRect c = r & src.image_.rect();
    for (Surface* s : all) c &= s->image_.rect();
    if (c.isEmpty()) return;
    for (Surface* s : all) {
        if (s->image_.format() != QImage::Format_RGB32)
            s->image_ = s->image_.convertToFormat(QImage::Format_RGB32);
        ++s->revision_;
    }
    const QImage from = src.image_.format() == QImage::Format_RGB32
                            ? src.image_
                            : src.image_.convertToFormat(QImage::Format_RGB32);
    // No test of each pixel for change: the loop stays free of branches, and the part
    // composed is already only where the mask was drawn on.
    const int x0 = c.left(), n = c.width();
    for (int y = c.top(); y <= c.bottom(); ++y) {
        QRgb* __restrict d = reinterpret_cast<QRgb*>(dest.image_.scanLine(y)) + x0;
        QRgb* __restrict m = reinterpret_cast<QRgb*>(mask.image_.scanLine(y)) + x0;
        QRgb* __restrict t = reinterpret_cast<QRgb*>(inverse.image_.scanLine(y)) + x0;
        const QRgb* __restrict s = reinterpret_cast<const QRgb*>(from.constScanLine(y)) + x0;
        for (int i = 0; i < n; ++i) {
            const QRgb inv = ~m[i] | kOpaque;
            const QRgb kept = (m[i] & s[i]) | kOpaque;
            t[i] = inv;
            m[i] = kept;
            d[i] = (((d[i] & inv) | kOpaque) | kept) | kOpaque;
        }
    }
    dest.changed_.Add(c);
    mask.MarkAllChanged();
    inverse.MarkAllChanged();
}

void Surface::SelectBlackPen() { pen_ = kBlack; }
void Surface::SelectWhitePen() { pen_ = kWhite; }

void Surface::MoveToEx(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void Surface::span(int y, int x0, int x1, QRgb color) {
    if (y < 0 || y >= height()) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width() - 1);
    if (x0 > x1) return;
    auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
    FillRow(row + x0, x1 - x0 + 1, color);
}

void Surface::LineTo(int x1, int y1) {
    int x = penX_, y = penY_;
    penX_ = x1;
    penY_ = y1;
    if (image_.isNull()) return;
    // A line wholly outside paints nothing; skip walking it.
    if (std::max(x, x1) < 0 || std::max(y, y1) < 0 || std::min(x, x1) >= width() ||
        std::min(y, y1) >= height())
        return;
    if (image_.format() != QImage::Format_RGB32)
        image_ = image_.convertToFormat(QImage::Format_RGB32);
    ++revision_;
    changed_.Add(QRect(QPoint(std::min(x, x1), std::min(y, y1)),
                       QPoint(std::max(x, x1), std::max(y, y1))) &
                 image_.rect());

    const int64_t dx = std::abs(int64_t{x1} - x);
    const int64_t dy = -std::abs(int64_t{y1} - y);
    const int stepX = x < x1 ? 1 : -1;
    const int stepY = y < y1 ? 1 : -1;
    // Where the ideal line passes exactly half-way, the minor axis does not step yet, so a
    // line and its mirror image paint mirrored pixels.
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    const int w = width(), h = height();
    int64_t err = dx + dy;
    while (x != x1 || y != y1) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            reinterpret_cast<QRgb*>(bits + y * stride)[x] = pen_;
        const int64_t e2 = 2 * err;
        if (e2 > dy) {
            err += dy;
            x += stepX;
        }
        if (e2 < dx) {
            err += dx;
            y += stepY;
        }
    }
}

void Surface::Ellipse(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const int64_t w = int64_t{right} - left;
    const int64_t h = int64_t{bottom} - top;
    if (w == 0 || h == 0 || image_.isNull()) return;
    if (image_.format() != QImage::Format_RGB32)
        image_ = image_.convertToFormat(QImage::Format_RGB32);
    ++revision_;
    changed_.Add(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) & image_.rect());

    // Pixel (i, j) is inside when its centre lies in the ellipse: with the doubled offsets
    // dx = 2i + 1 - (left + right), dy = 2j + 1 - (top + bottom), that is
    // dx² h² + dy² w² <= w² h², decided in exact integers.
    const int64_t sumX = int64_t{left} + right;
    const int64_t sumY = int64_t{top} + bottom;
    const int rows = static_cast<int>(h);
    std::vector<int64_t> from(rows + 2), to(rows + 2);  // spans of rows top-1 .. bottom
    for (int r = 0; r < rows + 2; ++r) {
        from[r] = 1;
        to[r] = 0;  // empty
        if (r == 0 || r == rows + 1) continue;
        const int64_t j = int64_t{top} + r - 1;
        const int64_t dy = 2 * j + 1 - sumY;
        const int64_t room = w * w * h * h - dy * dy * w * w;
        if (room < 0) continue;
        // Largest |dx| with dx² h² <= room, from a float guess corrected exactly.
        int64_t m = static_cast<int64_t>(std::sqrt(static_cast<double>(room)) / h);
        while (m > 0 && m * m * h * h > room) --m;
        while ((m + 1) * (m + 1) * h * h <= room) ++m;
        // |2i + 1 - sumX| <= m
        from[r] = -floorDiv(-(sumX - 1 - m), 2);
        to[r] = floorDiv(sumX - 1 + m, 2);
    }
    for (int r = 1; r <= rows; ++r) {
        if (from[r] > to[r]) continue;
        const int y = top + r - 1;
        span(y, static_cast<int>(from[r]), static_cast<int>(to[r]), kWhite);
        // The outline: the inside pixels with a 4-neighbour outside.
        const int64_t lo = std::max({from[r] + 1, from[r - 1], from[r + 1]});
        const int64_t hi = std::min({to[r] - 1, to[r - 1], to[r + 1]});
        if (lo > hi) {
            span(y, static_cast<int>(from[r]), static_cast<int>(to[r]), pen_);
        } else {
            span(y, static_cast<int>(from[r]), static_cast<int>(lo - 1), pen_);
            span(y, static_cast<int>(hi + 1), static_cast<int>(to[r]), pen_);
        }
    }
}

}  // namespace ws
