// SPDX-License-Identifier: GPL-3.0-or-later
// How each kind of picture a teacher brings is fitted into the reader's box: clip art whole,
// photos cropped to fill. Each output is also saved for a person to look at
// (build/screenshots/fit_*.jpg).
#include "packer/pictureconverter.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include "filebytes.h"

#include <gtest/gtest.h>

namespace ws::test {
namespace {

using Fit = PictureConverter::Fit;

const QColor kRed(220, 30, 30), kBlue(30, 30, 220), kGreen(30, 180, 30), kYellow(250, 230, 90);

QImage Canvas(int w, int h, QColor background) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(background);
    return image;
}

// A shape in the middle of a background: clip art.
QByteArray CutOut(int w, int h, QColor background, QColor shape) {
    QImage image = Canvas(w, h, background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(shape);
    p.drawEllipse(QRectF(w * 0.1, h * 0.1, w * 0.8, h * 0.8));
    p.end();
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    QImageWriter(&b, "png").write(image);
    return out;
}

// Red, green and blue thirds: like a photo, no plain border.
QByteArray Photo(int w, int h) {
    QImage image = Canvas(w, h, kBlue);
    {
        QPainter p(&image);
        p.fillRect(0, 0, w / 3, h, kRed);
        p.fillRect(w / 3, 0, w / 3, h, kGreen);
    }
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    QImageWriter(&b, "jpeg").write(image.convertToFormat(QImage::Format_RGB32));
    return out;
}

// A cut-out whose drawing runs off the left edge and touches the top and bottom: its outer ring
// is mostly drawing, but the picture is see-through as a whole.
QByteArray EdgeCutOut() {
    QImage image = Canvas(600, 260, Qt::transparent);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawEllipse(QRectF(-100, 0, 600, 260));
    p.end();
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    QImageWriter(&b, "png").write(image);
    return out;
}

// A square viewBox in a wider drawing: drawn whole at its own shape, not stretched.
const QByteArray kSquareInWide = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="260" viewBox="0 0 100 100">
<circle cx="50" cy="50" r="50" fill="#1e1edc"/></svg>)svg";

const QByteArray kSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="60" viewBox="0 0 60 60">
<circle cx="30" cy="30" r="26" fill="#1e1edc"/></svg>)svg";

struct FitCase {
    const char* name;
    QString file;
    QByteArray bytes;
    Fit fit;
    bool contained;
    QColor corner;  // the box at (3, 3): the fill, or the picture where it is cropped
    QColor middle;  // the box's middle
    QColor quarter = {};  // at `at`, when it tells the fit apart
    QPoint at = {100, 130};
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

bool Near(QColor a, QColor b, int tolerance = 28) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

class PictureFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(PictureFit, FitsTheBoxAsATeacherExpects) {
    const FitCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(c.file);
    PutFile(path, c.bytes);
    const PictureConverter::Outcome o = PictureConverter::Convert(path, c.fit);
    ASSERT_EQ(o.kind, PictureConverter::Outcome::Converted) << o.warnings.join('\n').toStdString();
    const QImage box = QImage::fromData(o.jpeg, "JPEG");
    ASSERT_EQ(box.size(), QSize(400, 260));
    QDir().mkpath(WS_BINARY_DIR "/screenshots");
    box.save(QStringLiteral(WS_BINARY_DIR "/screenshots/fit_%1.jpg").arg(QLatin1String(c.name)));
    EXPECT_EQ(o.contained, c.contained);
    EXPECT_TRUE(Near(box.pixelColor(3, 3), c.corner)) << box.pixelColor(3, 3).name().toStdString();
    EXPECT_TRUE(Near(box.pixelColor(200, 130), c.middle)) << box.pixelColor(200, 130).name().toStdString();
    if (c.quarter.isValid())
        EXPECT_TRUE(Near(box.pixelColor(c.at), c.quarter)) << box.pixelColor(c.at).name().toStdString();
}

const QColor kWhite(Qt::white);

INSTANTIATE_TEST_SUITE_P(
    Kinds, PictureFit,
    ::testing::Values(
        // A wide moustache: whole on white, where cover made a blob of its middle.
        FitCase{"WideCutOut", "moustache.png", CutOut(1200, 200, Qt::transparent, kRed), Fit::Auto, true, kWhite, kRed,
                kRed},
        FitCase{"WideCutOutCovered", "moustache.png", CutOut(1200, 200, Qt::transparent, kRed), Fit::Cover, false,
                PictureConverter::kPadding, kRed},
        // A tall top and skirt on white paper: whole, on its own white.
        FitCase{"TallCutOut", "skirt.png", CutOut(200, 900, kWhite, kBlue), Fit::Auto, true, kWhite, kBlue, kWhite},
        FitCase{"TransparentPng", "ball.png", CutOut(600, 390, Qt::transparent, kGreen), Fit::Auto, true, kWhite,
                kGreen},
        FitCase{"PlainColouredBorder", "sun.png", CutOut(800, 520, kYellow, kRed), Fit::Auto, true, kYellow, kRed},
        FitCase{"Photo", "street.jpg", Photo(1000, 650), Fit::Auto, false, kRed, kGreen, kRed},
        FitCase{"TinyPhoto", "tiny.jpg", Photo(60, 39), Fit::Auto, false, kRed, kGreen, kRed},
        FitCase{"Svg", "planet.svg", kSvg, Fit::Auto, true, kWhite, kBlue},
        FitCase{"CutOutTouchingTheEdge", "cuckoo.png", EdgeCutOut(), Fit::Auto, true, kWhite, kRed},
        FitCase{"SvgViewBoxOfAnotherShape", "pig.svg", kSquareInWide, Fit::Auto, true, kWhite, kBlue, kWhite, {60, 130}},
        FitCase{"ContainKeepsThePanelsBlue", "ball.png", CutOut(600, 390, Qt::transparent, kGreen), Fit::Contain, true,
                PictureConverter::kPadding, kGreen}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ws::test
