// SPDX-License-Identifier: GPL-3.0-or-later
// The raster layer: the four copy operations, clipping, lines and ellipses, pixel by pixel.
#include "study/effects/surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

namespace ws {
namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

// Every pixel different from every other, and the two surfaces different from each other.
Surface Pattern(int w, int h, QRgb base) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.image().setPixel(x, y, base | (x << 8) | y);
    return s;
}

std::set<std::pair<int, int>> Painted(const Surface& s, QRgb color) {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.pixel(x, y) == color) out.insert({x, y});
    return out;
}

TEST(SurfaceTest, MemorySurfaceIsBlackAndSized) {
    Surface s(5, 3);
    EXPECT_EQ(s.width(), 5);
    EXPECT_EQ(s.height(), 3);
    EXPECT_EQ(s.image().format(), QImage::Format_RGB32);
    EXPECT_EQ(Painted(s, kBlack).size(), 15u);
    Surface empty(0, 0);
    EXPECT_EQ(empty.width(), 0);
    EXPECT_EQ(empty.height(), 0);
}

TEST(SurfaceTest, LiveCountFollowsEveryCopyAndRelease) {
    const int before = Surface::LiveCount();
    {
        Surface a(2, 2);
        Surface b = a;
        Surface c;
        c = a;
        EXPECT_EQ(Surface::LiveCount(), before + 3);
    }
    EXPECT_EQ(Surface::LiveCount(), before);
}

TEST(SurfaceTest, CopiesDoNotTakeTheScreenHook) {
    Surface a(2, 2);
    int refreshed = 0;
    a.onRefresh = [&] { ++refreshed; };
    Surface b = a;
    b.Refresh();
    Surface c(1, 1);
    c.onRefresh = [] {};
    c = a;  // keeps its own hook
    c.Refresh();
    EXPECT_EQ(refreshed, 0);
    a.Refresh();
    EXPECT_EQ(refreshed, 1);
}

TEST(SurfaceTest, SetImageCropsAndPadsFromTheTopLeft) {
    QImage big(6, 2, QImage::Format_ARGB32);
    big.fill(0xFF123456);
    Surface s(4, 3);
    s.setImage(big, 0xFFABCDEF);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(s.pixel(x, 1), 0xFF123456u);
        EXPECT_EQ(s.pixel(x, 2), 0xFFABCDEFu);  // below the picture: the back colour
    }
    EXPECT_EQ(s.width(), 4);
    EXPECT_EQ(s.height(), 3);
}

// A picture set on surfaces, a blank shared by surfaces, a whole surface copied onto another:
// each shares its pixels (a reader's three picture boxes hold one picture, not four), and
// drawing on one of them never shows on the others.
TEST(SurfaceTest, SharedPixelsStayEachSurfacesOwn) {
    Surface a(4, 3, kWhite), b(4, 3, kWhite);
    EXPECT_EQ(std::as_const(a).image().constBits(), std::as_const(b).image().constBits());
    a.BitBlt(0, 0, 1, 1, Pattern(4, 3, kBlack), 0, 0, SRCCOPY);
    EXPECT_EQ(b.pixel(0, 0), kWhite);
    EXPECT_EQ(Painted(b, kWhite).size(), 12u);

    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(0xFF123456);
    a.setImage(picture);
    b.setImage(picture);
    EXPECT_EQ(std::as_const(a).image().constBits(), picture.constBits());
    b.BitBlt(1, 1, 1, 1, Pattern(4, 3, kBlack), 0, 0, NOTSRCCOPY);
    EXPECT_EQ(a.pixel(1, 1), 0xFF123456u);
    EXPECT_EQ(picture.pixel(1, 1), 0xFF123456u);

    // The whole of `b` onto `a`: `a` takes b's pixels, and only the one pixel that differs
    // is changed on screen.
    a.TakeChanged();
    a.BitBlt(0, 0, 4, 3, b, 0, 0, SRCCOPY);
    EXPECT_EQ(std::as_const(a).image().constBits(), std::as_const(b).image().constBits());
    const ChangedArea changed = a.TakeChanged();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0], QRect(1, 1, 1, 1));
    a.BitBlt(0, 0, 4, 3, b, 0, 0, SRCCOPY);
    EXPECT_TRUE(a.TakeChanged().isEmpty());
    a.BitBlt(0, 0, 1, 1, Pattern(4, 3, kWhite), 0, 0, SRCCOPY);
    EXPECT_EQ(b.pixel(0, 0), 0xFF123456u);
}

struct OpCase {
    RasterOp op;
    QRgb expected;  // for destination 0xFF0F0F33 and source 0xFF3355FF
};

TEST(SurfaceTest, RasterOperations) {
    const OpCase cases[] = {
        {SRCCOPY, 0xFF3355FF},
        {NOTSRCCOPY, 0xFFCCAA00},
        {SRCAND, 0xFF030533},
        {SRCPAINT, 0xFF3F5FFF},
    };
    for (const OpCase& c : cases) {
        Surface dest(3, 3), src(3, 3);
        dest.Fill(0xFF0F0F33);
        src.Fill(0xFF3355FF);
        dest.BitBlt(1, 1, 1, 1, src, 1, 1, c.op);
        EXPECT_EQ(dest.pixel(1, 1), c.expected) << std::hex << c.op;
        EXPECT_EQ(dest.pixel(0, 0), 0xFF0F0F33u) << "outside the rectangle";
        EXPECT_EQ(dest.image().pixel(1, 1) >> 24, 0xFFu) << "stays opaque";
    }
}

TEST(SurfaceTest, UnknownOperationDrawsNothing) {
    Surface dest = Pattern(3, 3, 0xFF100000), src = Pattern(3, 3, 0xFF200000);
    const QImage before = dest.image().copy();
    dest.BitBlt(0, 0, 3, 3, src, 0, 0, static_cast<RasterOp>(0x00660046));  // SRCINVERT
    EXPECT_EQ(dest.image(), before);
}

struct ClipCase {
    const char* name;
    int x, y, w, h, sx, sy;
};

// A destination of 6 x 4 and a source of 5 x 3: every copied pixel must come from the
// source point at the same offset, and exactly the points inside both surfaces are copied.
TEST(SurfaceTest, BitBltClipsToBothSurfaces) {
    const ClipCase cases[] = {
        {"inside", 1, 1, 3, 2, 1, 1},
        {"whole", 0, 0, 6, 4, 0, 0},
        {"left/top outside", -1, -1, 3, 3, -1, -1},
        {"right/bottom edge", 5, 3, 4, 4, 4, 2},
        {"at W and H", 6, 4, 2, 2, 0, 0},
        {"source offset", 0, 0, 6, 4, 2, 1},
        {"source partly outside", 2, 0, 4, 4, -2, 0},
        {"negative width", 1, 1, -2, 2, 1, 1},
        {"negative height", 1, 1, 2, -2, 1, 1},
        {"zero size", 1, 1, 0, 0, 1, 1},
        {"far outside", -100, 50, 10, 10, 0, 0},
    };
    const Surface src = Pattern(5, 3, 0xFF200000);
    for (const ClipCase& c : cases) {
        Surface dest = Pattern(6, 4, 0xFF100000);
        const Surface before = dest;
        dest.BitBlt(c.x, c.y, c.w, c.h, src, c.sx, c.sy, SRCCOPY);
        for (int py = 0; py < 4; ++py)
            for (int px = 0; px < 6; ++px) {
                const int i = px - c.x, j = py - c.y;
                const int qx = c.sx + i, qy = c.sy + j;
                const bool copied = i >= 0 && i < c.w && j >= 0 && j < c.h && qx >= 0 && qx < 5 &&
                                    qy >= 0 && qy < 3;
                const QRgb want = copied ? src.pixel(qx, qy) : before.pixel(px, py);
                ASSERT_EQ(dest.pixel(px, py), want) << c.name << " at " << px << "," << py;
            }
    }
}

TEST(SurfaceTest, OverlappingCopyWithinOneSurfaceReadsTheOldPixels) {
    Surface s = Pattern(5, 1, 0xFF100000);
    const Surface before = s;
    s.BitBlt(1, 0, 4, 1, s, 0, 0, SRCCOPY);
    for (int x = 1; x < 5; ++x) EXPECT_EQ(s.pixel(x, 0), before.pixel(x - 1, 0));
}

struct LineCase {
    const char* name;
    int x0, y0, x1, y1;
    std::set<std::pair<int, int>> painted;
};

TEST(SurfaceTest, LineToLeavesOutItsEndPoint) {
    const LineCase cases[] = {
        {"right", 0, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}}},
        {"left", 3, 1, 0, 1, {{3, 1}, {2, 1}, {1, 1}}},
        {"down", 1, 0, 1, 3, {{1, 0}, {1, 1}, {1, 2}}},
        {"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {"anti-diagonal", 3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}}},
        {"one pixel", 2, 2, 2, 3, {{2, 2}}},
        {"no length", 2, 2, 2, 2, {}},
        {"from outside", -1, -1, 2, 2, {{0, 0}, {1, 1}}},
        {"into the edge row", 0, 4, 4, 4, {}},  // row 4 is outside a 4 x 4 surface
        {"shallow", 0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {"steep", 0, 0, 2, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {"shallow back", 4, 2, 0, 0, {{3, 2}, {2, 1}, {1, 1}}},  // (4, 2) is outside
    };
    for (const LineCase& c : cases) {
        Surface s(4, 4);
        s.SelectWhitePen();
        s.MoveToEx(c.x0, c.y0);
        s.LineTo(c.x1, c.y1);
        EXPECT_EQ(Painted(s, kWhite), c.painted) << c.name;
    }
}

TEST(SurfaceTest, LinesContinueFromTheEndPointAndAreConnected) {
    Surface s(50, 50);
    s.SelectWhitePen();
    s.MoveToEx(3, 45);
    s.LineTo(41, 7);   // a diagonal
    s.LineTo(44, 40);  // steep, from where the last one ended
    // Each line paints one pixel per step along its longer axis: 38 + 33, the shared
    // corner (41, 7) once, by the second line.
    EXPECT_EQ(Painted(s, kWhite).size(), 38u + 33u);
    EXPECT_EQ(s.pixel(41, 7), kWhite);
    EXPECT_EQ(s.pixel(44, 40), kBlack);
    // One 8-connected path: no painted pixel stands alone.
    for (auto [x, y] : Painted(s, kWhite)) {
        int neighbours = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((dx || dy) && s.pixel(x + dx, y + dy) == kWhite) ++neighbours;
        EXPECT_GE(neighbours, 1) << x << "," << y;
    }
}

TEST(SurfaceTest, EveryLineStepsOnePixelAlongItsLongerAxis) {
    for (int x1 = 0; x1 < 21; x1 += 3)
        for (int y1 = 0; y1 < 21; y1 += 4) {
            Surface s(21, 21);
            s.SelectWhitePen();
            s.MoveToEx(10, 10);
            s.LineTo(x1, y1);
            const auto painted = Painted(s, kWhite);
            const size_t steps = std::max(std::abs(x1 - 10), std::abs(y1 - 10));
            ASSERT_EQ(painted.size(), steps) << x1 << "," << y1;
            if (steps == 0) continue;
            EXPECT_TRUE(painted.count({10, 10}));
            EXPECT_FALSE(painted.count({x1, y1}));
            // Never further than half a pixel from the ideal line (in the minor axis).
            for (auto [x, y] : painted) {
                const double cross = double(x - 10) * (y1 - 10) - double(y - 10) * (x1 - 10);
                EXPECT_LE(std::abs(cross) / steps, 0.5 + 1e-9) << x << "," << y;
            }
        }
}

TEST(SurfaceTest, DefaultPenIsBlackAndTheStockPenWhite) {
    Surface s(3, 1);
    s.Fill(0xFF808080);
    s.MoveToEx(0, 0);
    s.LineTo(3, 0);
    EXPECT_EQ(Painted(s, kBlack).size(), 3u);
    s.SelectWhitePen();
    s.MoveToEx(0, 0);
    s.LineTo(2, 0);
    EXPECT_EQ(Painted(s, kWhite).size(), 2u);
    s.SelectBlackPen();
    s.MoveToEx(0, 0);
    s.LineTo(1, 0);
    EXPECT_EQ(s.pixel(0, 0), kBlack);
}

TEST(SurfaceTest, EllipseStaysInsideItsRectangleWithoutRightAndBottom) {
    struct Box {
        int left, top, right, bottom;
    };
    const Box boxes[] = {{2, 3, 12, 9}, {12, 9, 2, 3}, {0, 0, 7, 7}, {-3, -2, 4, 5}, {5, 5, 7, 7}};
    for (const Box& b : boxes) {
        Surface s(16, 16);
        s.SelectWhitePen();
        s.Ellipse(b.left, b.top, b.right, b.bottom);
        const int l = std::min(b.left, b.right), r = std::max(b.left, b.right);
        const int t = std::min(b.top, b.bottom), btm = std::max(b.top, b.bottom);
        int minX = 99, maxX = -99, minY = 99, maxY = -99;
        for (auto [x, y] : Painted(s, kWhite)) {
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
            // Symmetric about the rectangle's centre (where both mirror points are on it).
            const int mx = l + r - 1 - x, my = t + btm - 1 - y;
            if (mx >= 0 && my >= 0 && mx < 16 && my < 16) {
                EXPECT_EQ(s.pixel(mx, my), kWhite) << x << "," << y;
            }
        }
        EXPECT_EQ(minX, std::max(l, 0));
        EXPECT_EQ(maxX, r - 1);
        EXPECT_EQ(minY, std::max(t, 0));
        EXPECT_EQ(maxY, btm - 1);
    }
}

TEST(SurfaceTest, EllipseIsFilledWhiteInsideThePenOutline) {
    Surface s(40, 40);
    s.Fill(0xFF808080);
    s.Ellipse(0, 0, 40, 40);  // black default pen
    const auto white = Painted(s, kWhite).size();
    const auto black = Painted(s, kBlack).size();
    EXPECT_NEAR(static_cast<double>(white + black), std::numbers::pi * 20 * 20, 40.0);
    EXPECT_NEAR(static_cast<double>(black), 2 * std::numbers::pi * 20, 40.0);  // a one-pixel ring
    EXPECT_EQ(s.pixel(20, 20), kWhite);
    EXPECT_EQ(s.pixel(20, 0), kBlack);
    EXPECT_EQ(s.pixel(0, 0), 0xFF808080u);
    // No white pixel touches the grey outside: the ring closes.
    for (auto [x, y] : Painted(s, kWhite))
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            EXPECT_NE(s.pixel(x + dx, y + dy), 0xFF808080u) << x << "," << y;
}

TEST(SurfaceTest, EmptyEllipseDrawsNothing) {
    Surface s(8, 8);
    s.SelectWhitePen();
    s.Ellipse(4, 4, 4, 4);
    s.Ellipse(2, 2, 2, 6);
    s.Ellipse(1, 5, 6, 5);
    EXPECT_TRUE(Painted(s, kWhite).empty());
}

}  // namespace
// The mask transition's fused step against its four copies, also on a surface used twice.
TEST(SurfaceTest, MaskStepIsTheFourCopies) {
    auto noise = [](int w, int h, uint32_t seed) {
        Surface s(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                seed = seed * 1664525u + 1013904223u;
                // Black, white and colours, as the mask holds.
                const QRgb v = seed % 3 == 0 ? 0xFF000000u : seed % 3 == 1 ? 0xFFFFFFFFu : seed;
                s.image().setPixel(x, y, v | 0xFF000000u);
            }
        return s;
    };
    const QRect r(3, 2, 9, 7);
    for (bool shared : {false, true}) {
        Surface d1 = noise(14, 10, 1), m1 = noise(16, 12, 2), t1(16, 12), s1 = noise(14, 10, 3);
        Surface d2 = d1, m2 = m1, t2 = t1, s2 = s1;
        Surface& src1 = shared ? d1 : s1;
        Surface& src2 = shared ? d2 : s2;
        Surface::MaskStep(d1, m1, t1, src1, r);
        t2.BitBlt(r.x(), r.y(), r.width(), r.height(), m2, r.x(), r.y(), NOTSRCCOPY);
        d2.BitBlt(r.x(), r.y(), r.width(), r.height(), t2, r.x(), r.y(), SRCAND);
        m2.BitBlt(r.x(), r.y(), r.width(), r.height(), src2, r.x(), r.y(), SRCAND);
        d2.BitBlt(r.x(), r.y(), r.width(), r.height(), m2, r.x(), r.y(), SRCPAINT);
        EXPECT_EQ(d1.image(), d2.image()) << shared;
        EXPECT_EQ(m1.image(), m2.image()) << shared;
    }
}

}  // namespace ws
