// SPDX-License-Identifier: GPL-3.0-or-later
#include "emojiart.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace ws::content {

namespace {

// Gives the content tools repeatable drawing: a fixed hash and a seeded generator decide colours
// and positions, and emoji text becomes a cropped image that is fitted into a box and saved.
// RenderEmoji supplies the art, FittedRect works out where it lands, and DrawFitted paints it
// there. A null image passes through these steps as an empty rectangle and no drawing. The
// painting helpers restore the painter they are given. PrepareHeadlessQt has to run before the
// application object exists, and its message filter then applies to the whole process.
void FilterMessages(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    if (msg.contains(QLatin1String("XDG_RUNTIME_DIR"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(msg));
}

}  // namespace

void PrepareHeadlessQt() {
    // Replaces any platform already set in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(FilterMessages);
}

uint32_t StableHash(const QString& text) {
    // FNV-1a over the UTF-8 bytes.
    uint32_t h = 2166136261u;
    for (const char c : text.toUtf8()) {
        // char may be signed. Without the cast, a byte above 127 would be sign-extended and change
        // the upper bits of the hash too.
        h ^= static_cast<uint8_t>(c);
        // Unsigned overflow wraps at 32 bits, which the algorithm relies on.
        h *= 16777619u;
    }
    return h;
}

double Lcg::Next() {
    state_ = state_ * 1664525u + 1013904223u;
    // The low bits of such a generator repeat in short cycles, so the lowest 8 are dropped. The
    // remaining 24 bits give at most (2^24 - 1) / 2^24, which stays below 1.
    return (state_ >> 8) / double(1u << 24);
}

QImage RenderEmoji(const QString& text, int pixelSize) {
    QFont font(QStringLiteral("Noto Color Emoji"));
    font.setPixelSize(pixelSize);
    const QFontMetrics fm(font);
    // The extra pixelSize leaves half an emoji of room on each side of the centred text, in case
    // the glyph is larger than its metrics say.
    const int w = fm.horizontalAdvance(text) + pixelSize;
    const int h = fm.height() + pixelSize;
    QImage canvas(w, h, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read below.
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setFont(font);
        p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, text);
    }
    // Font metrics of bitmap emoji are loose; crop to what was actually drawn.
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Pixels with an alpha of 8 or less count as empty, so a barely visible fringe does
            // not widen the crop.
            if (qAlpha(line[x]) > 8) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // right keeps its starting value of -1 only if no pixel passed the test.
    if (right < 0) return QImage();
    // Both edges are inclusive, hence the + 1: left 10 and right 19 make a width of 10.
    return canvas.copy(left, top, right - left + 1, bottom - top + 1);
}

QRectF FittedRect(const QImage& art, const QRectF& box) {
    if (art.isNull()) return QRectF();
    // The smaller ratio keeps the whole figure inside the box. Art of 200 x 100 in a 330 x 208 box
    // has ratios 1.65 and 2.08, so it becomes 330 x 165. Small art is enlarged in the same way.
    const double scale = std::min(box.width() / art.width(), box.height() / art.height());
    const QSizeF size(art.width() * scale, art.height() * scale);
    return QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2,
                  size.width(), size.height());
}

void DrawFitted(QPainter& p, const QImage& art, const QRectF& box) {
    if (art.isNull()) return;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(FittedRect(art, box), art);
    p.restore();
}

void PaintSoftBackground(QPainter& p, const QRectF& area, const QColor& from, const QColor& to,
                         uint32_t seed) {
    QLinearGradient wash(area.topLeft(), area.bottomRight());
    wash.setColorAt(0, from);
    wash.setColorAt(1, to);
    p.fillRect(area, wash);

    // The same seed gives the same discs. Each disc takes three values, so one more draw inside
    // the loop would move all later discs.
    Lcg rnd(seed);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double unit = std::min(area.width(), area.height());
    for (int i = 0; i < 7; ++i) {
        const QPointF c(area.left() + rnd.Next() * area.width(),
                        area.top() + rnd.Next() * area.height());
        // Sizes follow the shorter side: with 260 pixels the radius lies between about 21 and 57.
        const double r = unit * rnd.Between(0.08, 0.22);
        QRadialGradient disc(c, r);
        disc.setColorAt(0, QColor(255, 255, 255, 70));
        // The disc stays faintly visible up to 85% of its radius and fades out over the rest,
        // which softens the edge.
        disc.setColorAt(0.85, QColor(255, 255, 255, 40));
        disc.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(disc);
        p.drawEllipse(c, r, r);
    }
    // A light glow in the middle, where the figure stands.
    const QPointF mid = area.center();
    QRadialGradient glow(mid, unit * 0.55);
    glow.setColorAt(0, QColor(255, 255, 255, 150));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(glow);
    p.drawEllipse(mid, unit * 0.55, unit * 0.55);
    p.restore();
}

void PaintGroundShadow(QPainter& p, const QRectF& figure) {
    // Null art arrives here as an empty rectangle, and a zero width would make ry / rx below a
    // division by zero.
    if (figure.isEmpty()) return;
    const QPointF c(figure.center().x(), figure.bottom() - figure.height() * 0.02);
    const double rx = figure.width() * 0.42, ry = figure.height() * 0.07;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QRadialGradient shade(c, rx);
    shade.setColorAt(0, QColor(40, 40, 80, 60));
    shade.setColorAt(1, QColor(40, 40, 80, 0));
    p.setBrush(shade);
    p.translate(c);
    p.scale(1.0, ry / rx);
    p.drawEllipse(QPointF(0, 0), rx, rx);
    p.restore();
}

void PastelPair(uint32_t key, QColor* from, QColor* to) {
    static const std::array<std::pair<QRgb, QRgb>, 10> palette = {{
        {qRgb(255, 236, 210), qRgb(255, 214, 224)},  // peach to rose
        {qRgb(214, 238, 255), qRgb(226, 220, 255)},  // sky to lavender
        {qRgb(220, 246, 226), qRgb(244, 252, 214)},  // mint to lime
        {qRgb(255, 246, 204), qRgb(255, 226, 204)},  // lemon to apricot
        {qRgb(236, 224, 255), qRgb(214, 236, 255)},  // lilac to sky
        {qRgb(210, 244, 240), qRgb(224, 236, 255)},  // aqua to ice
        {qRgb(255, 228, 236), qRgb(240, 226, 255)},  // blush to lilac
        {qRgb(238, 250, 220), qRgb(214, 242, 232)},  // spring to sea
        {qRgb(255, 240, 222), qRgb(250, 250, 214)},  // cream to butter
        {qRgb(226, 232, 250), qRgb(246, 228, 250)},  // mist to orchid
    }};
    // The remainder keeps any key inside the table: 23 picks entry 3, lemon to apricot. Adding or
    // removing a pair gives many words new colours.
    const auto& pair = palette[key % palette.size()];
    *from = QColor(pair.first);
    *to = QColor(pair.second);
}

bool SaveJpeg(const QImage& image, const QString& path, int quality) {
    // JPEG has no alpha channel, so the image is made opaque first.
    if (!image.convertToFormat(QImage::Format_RGB32).save(path, "JPG", quality)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool SavePng(const QImage& image, const QString& path) {
    // For PNG the last argument sets only the compression, not the picture quality: 0 asks for the
    // smallest file, and no detail is lost.
    if (!image.save(path, "PNG", 0)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace ws::content
