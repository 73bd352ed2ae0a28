// The picture box: the surface it shows, loading pictures, synchronous repaint and clicks.
#include "study/picturebox.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace ws {
namespace {

QImage Solid(int w, int h, QRgb color) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};

TEST(PictureBoxTest, InnerAreaIsTheSurfaceInsideTheBorder) {
    PictureBox framed(400, 260, true);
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
    const QRgb back = box.surface().pixel(39, 29);
    box.SetPicture(Solid(20, 50, 0xFF102030));  // narrower and taller than the box
    EXPECT_EQ(box.surface().pixel(0, 0), 0xFF102030u);
    EXPECT_EQ(box.surface().pixel(19, 29), 0xFF102030u);
    EXPECT_EQ(box.surface().pixel(20, 0), back);
    EXPECT_EQ(box.picture().size(), QSize(20, 50)) << "kept whole";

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
    const QColor c = QColor::fromRgb(box.surface().pixel(10, 10));
    EXPECT_NEAR(c.red(), 0xC0, 4);
    EXPECT_NEAR(c.green(), 0x30, 4);
    EXPECT_NEAR(c.blue(), 0x20, 4);
    EXPECT_EQ(box.surface().pixel(35, 25), box.surface().pixel(39, 29));

    EXPECT_FALSE(box.LoadPicture(dir.filePath("missing.jpg")));
    EXPECT_EQ(box.surface().pixel(10, 10), box.surface().pixel(39, 29)) << "the back colour";
}

TEST(PictureBoxTest, RefreshRepaintsAtOnce) {
    PictureBox box(40, 30, true);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    PaintCounter counter;
    box.installEventFilter(&counter);
    Surface src(40, 30);
    src.Fill(0xFF00FF00);
    box.surface().BitBlt(0, 0, 10, 10, src, 0, 0, SRCCOPY);
    box.surface().Refresh();
    EXPECT_EQ(counter.paints, 1) << "before any event ran";
    EXPECT_EQ(box.grab().toImage().pixel(5, 5), 0xFF00FF00u);
}

TEST(PictureBoxTest, ClickIsAPressAndReleaseOnTheBox) {
    PictureBox box(40, 30, true);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QSignalSpy clicks(&box, &PictureBox::clicked);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1);
    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(100, 100));  // dragged off
    QTest::mouseClick(&box, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1);
}

}  // namespace
}  // namespace ws
