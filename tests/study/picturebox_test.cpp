// SPDX-License-Identifier: GPL-3.0-or-later
// The picture box: the surface it shows, loading pictures, synchronous repaint and clicks.
#include "study/picturebox.h"
#include "study/effects/modtranseffects.h"

#include "fakes.h"

#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace ws {
namespace {

// Format_RGB32 keeps no alpha, so each pixel reads back with 0xFF in its top byte. That is why the
// colours compared in these tests are written with it.
QImage Solid(int w, int h, QRgb color) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // False passes the event on, so the watched widget still paints itself while its paints
        // are counted.
        return false;
    }
    int paints = 0;
};

TEST(PictureBoxTest, InnerAreaIsTheSurfaceInsideTheBorder) {
    PictureBox framed(400, 260, true);
    // The border takes one pixel on each side: 400 + 2 by 260 + 2.
    EXPECT_EQ(framed.size(), QSize(402, 262));
    EXPECT_EQ(framed.surface().width(), 400);
    EXPECT_EQ(framed.surface().height(), 260);
    PictureBox plain(400, 260, false);
    EXPECT_EQ(plain.size(), QSize(400, 260));
    plain.resize(76, 36);  // shown smaller, the surface keeps its size
    EXPECT_EQ(plain.surface().width(), 400);
}

TEST(PictureBoxTest, PictureAtItsOwnSizeFromTheTopLeft) {
    PictureBox box(40, 30, true);
    // The back colour is read before a picture is loaded, from the corner farthest from the
    // origin, so the test need not know which colour the box uses.
    const QRgb back = box.surface().pixel(39, 29);
    // 20 columns of 40 are covered, so column 20 is the first to keep the back colour. Rows 30 to
    // 49 of the picture find no place on the surface, but picture() still has them.
    box.SetPicture(Solid(20, 50, 0xFF102030));  // narrower and taller than the box
    EXPECT_EQ(box.surface().pixel(0, 0), 0xFF102030u);
    EXPECT_EQ(box.surface().pixel(19, 29), 0xFF102030u);
    EXPECT_EQ(box.surface().pixel(20, 0), back);
    EXPECT_EQ(box.picture().size(), QSize(20, 50)) << "kept whole";

    // The grab includes the border, which moves everything by one pixel: surface (0, 0) is seen at
    // (1, 1), and (21, 1) is surface (20, 0), the first pixel right of the picture.
    const QImage shown = box.grab().toImage();
    EXPECT_EQ(shown.pixel(1, 1), 0xFF102030u) << "inside the 1-pixel border";
    EXPECT_NE(shown.pixel(0, 0), 0xFF102030u);
    EXPECT_EQ(shown.pixel(21, 1), back);
}

TEST(PictureBoxTest, LoadsAJpegAndReportsAMissingFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("apple.jpg");
    ASSERT_TRUE(Solid(30, 20, 0xFFC03020).save(path, "JPG", 95));
    PictureBox box(40, 30, false);
    ASSERT_TRUE(box.LoadPicture(path));
    // JPEG is lossy, so each channel may be off by up to 4 even at quality 95.
    const QColor c = QColor::fromRgb(box.surface().pixel(10, 10));
    EXPECT_NEAR(c.red(), 0xC0, 4);
    EXPECT_NEAR(c.green(), 0x30, 4);
    EXPECT_NEAR(c.blue(), 0x20, 4);
    // Both points lie outside the 30 by 20 picture, so they must share the back colour.
    EXPECT_EQ(box.surface().pixel(35, 25), box.surface().pixel(39, 29));

    // A failed load must also take the earlier picture away: (10, 10) was red a moment ago and now
    // matches the empty corner.
    EXPECT_FALSE(box.LoadPicture(dir.filePath("missing.jpg")));
    EXPECT_EQ(box.surface().pixel(10, 10), box.surface().pixel(39, 29)) << "the back colour";
}

TEST(PictureBoxTest, RefreshRepaintsAtOnce) {
    PictureBox box(40, 30, true);
    box.show();
    // The paints that belong to showing the window must be over before the counter is installed,
    // or they would be counted too.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    PaintCounter counter;
    box.installEventFilter(&counter);
    Surface src(40, 30);
    src.Fill(0xFF00FF00);
    box.surface().BitBlt(0, 0, 10, 10, src, 0, 0, SRCCOPY);
    // No event loop runs between this call and the check, so the one paint counted can only have
    // been made inside Refresh.
    box.surface().Refresh();
    EXPECT_EQ(counter.paints, 1) << "before any event ran";
    EXPECT_EQ(box.grab().toImage().pixel(5, 5), 0xFF00FF00u);
}

// A refresh sends only the changed part to the screen: what the window shows after each
// step (read back from the screen, not painted anew) must still be the whole surface.
struct StepCase {
    const char* name;
    std::function<void(modTransEffects&, Surface&, Surface&)> run;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class PictureBoxStepTest : public ::testing::TestWithParam<StepCase> {};

// The transition draws into the box's surface, and the hook around its refresh compares screen and
// surface at each step. An area that was changed but not sent to the screen therefore shows up at
// the step that left it out, even if a later step covers it.
TEST_P(PictureBoxStepTest, ScreenShowsTheSurfaceAfterEveryStep) {
    constexpr int kW = 61, kH = 37;
    PictureBox box(kW, kH, true);
    QImage before(kW, kH, QImage::Format_RGB32), after(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // The factors keep the channels within a byte: 60 * 4 is 240 and 36 * 6 is 216.
            before.setPixel(x, y, qRgb(x * 4, y * 6, 40));
            // Every third row the same in both pictures, so some copies change nothing.
            after.setPixel(x, y, y % 3 == 0 ? before.pixel(x, y) : qRgb(200, x * 4, y * 6));
        }
    box.SetPicture(before);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    Surface src(kW, kH);
    src.setImage(after);

    test::FakeTimeline line;
    test::FakeRandom random;
    // 37 and 100 share no factor, so the hundred values are 0.00 to 0.99, each once, in a mixed
    // but repeatable order: 0, 0.37, 0.74, 0.11 and so on.
    for (int i = 0; i < 100; ++i) random.values.push_back((i * 37 % 100) / 100.0);
    modTransEffects fx(line, line, random);
    // This is a copy of the box's own hook. The replacement below calls it first, so the repaint
    // is done before the screen is read.
    const auto repaint = box.surface().onRefresh;
    int steps = 0, wrong = 0;
    box.surface().onRefresh = [&] {
        repaint();
        ++steps;
        // QImage compares unequal when the formats differ, so the grab is brought to the surface's
        // RGB32 first.
        const QImage screen = box.screen()->grabWindow(box.winId()).toImage().convertToFormat(
            QImage::Format_RGB32);
        // Starting at (1, 1) leaves out the border. Mismatches are counted rather than reported
        // one by one, so a failure gives one line with the number of bad steps.
        if (screen.copy(1, 1, kW, kH) != std::as_const(box.surface()).image()) ++wrong;
    };
    GetParam().run(fx, box.surface(), src);
    // A transition that jumped straight to the end would pass the comparison without testing
    // partial refreshes.
    EXPECT_GT(steps, 2);
    EXPECT_EQ(wrong, 0) << "of " << steps << " steps";
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Transitions, PictureBoxStepTest,
    ::testing::Values(
        StepCase{"Wipe", [](modTransEffects& m, Surface& d, Surface& s) { m.EffectWipe(d, s, 2, 5); }},
        StepCase{"SplitOut",
                 [](modTransEffects& m, Surface& d, Surface& s) { m.EffectSplitOut(d, s, 1, 4); }},
        StepCase{"RandomLines",
                 [](modTransEffects& m, Surface& d, Surface& s) { m.EffectRandomLines(d, s, 1, 2); }},
        StepCase{"CombColumns",
                 [](modTransEffects& m, Surface& d, Surface& s) { m.EffectComb(d, s, 1, 5, 1, true); }},
        StepCase{"CombSlideRows",
                 [](modTransEffects& m, Surface& d, Surface& s) {
                     m.EffectCombSlide(d, s, 2, 5, 1, true);
                 }},
        StepCase{"MaskCircle",
                 [](modTransEffects& m, Surface& d, Surface& s) {
                     m.EffectMask(d, s, modTransEffects::MaskCircle, 5);
                 }},
        StepCase{"MaskAntiDiagonal",
                 [](modTransEffects& m, Surface& d, Surface& s) {
                     m.EffectMask(d, s, modTransEffects::MaskAntiDiagonal, 10);
                 }}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST(PictureBoxTest, ClickIsAPressAndReleaseOnTheBox) {
    PictureBox box(40, 30, true);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QSignalSpy clicks(&box, &PictureBox::clicked);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1);
    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(10, 10));
    // (100, 100) lies outside the 42 by 32 box. Neither this release nor the right button may add
    // to the count, which stays at 1.
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(100, 100));  // dragged off
    QTest::mouseClick(&box, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1);
}

}  // namespace
}  // namespace ws
