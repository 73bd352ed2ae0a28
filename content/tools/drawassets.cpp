// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's own pictures (panel background, arrows, loudspeaker, icons) as PNG files:
//   drawassets OUT_DIR
// Run by hand (the redraw_assets target); the results are committed in src/assets. Flat
// colours wherever possible, so the PNG files stay small.

#include "emojiart.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

using namespace ws::content;

QImage Transparent(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The reader's light blue RGB(192, 192, 255) with a quiet pattern of bubbles and small
// four-point stars, a shade lighter; the texts over it stay the strongest thing on the panel.
QImage ReaderBackground() {
    QImage image(1278, 972, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 255));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    Lcg rnd(20240611);
    const QColor bubble(203, 203, 255), ring(210, 208, 255), star(214, 212, 255);
    for (int row = 0; row * 120 < 972 + 120; ++row) {
        for (int col = 0; col * 140 < 1278 + 140; ++col) {
            const QPointF c(col * 140 + (row % 2) * 70 + rnd.Between(-18, 18),
                            row * 120 + rnd.Between(-14, 14));
            switch ((row * 7 + col * 3) % 4) {
            case 0:
            {
                p.setBrush(bubble);
                const double r = rnd.Between(16, 30);
                p.drawEllipse(c, r, r);
                break;
            }
            case 1: {
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(ring, 4));
                const double r = rnd.Between(12, 20);
                p.drawEllipse(c, r, r);
                p.setPen(Qt::NoPen);
                break;
            }
            case 2: {
                const double r = rnd.Between(9, 14);
                QPainterPath s;
                s.moveTo(c + QPointF(0, -r));
                s.quadTo(c, c + QPointF(r, 0));
                s.quadTo(c, c + QPointF(0, r));
                s.quadTo(c, c + QPointF(-r, 0));
                s.quadTo(c, c + QPointF(0, -r));
                p.setBrush(star);
                p.drawPath(s);
                break;
            }
            default:
                p.setBrush(bubble);
                p.drawEllipse(c, 6, 6);
                break;
            }
        }
    }
    return image;
}

// A rounded, chunky triangle pointing right, orange with a darker rim and a light gleam.
QImage Arrow(bool next) {
    QImage image = Transparent(39, 58);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (!next) {
        p.translate(39, 0);
        p.scale(-1, 1);
    }
    QPainterPath head;
    head.moveTo(6, 6);
    head.lineTo(34, 29);
    head.lineTo(6, 52);
    head.closeSubpath();
    QPainterPathStroker rounder;
    rounder.setWidth(8);
    rounder.setJoinStyle(Qt::RoundJoin);
    const QPainterPath shape = (head + rounder.createStroke(head)).simplified();
    p.setPen(QPen(QColor(196, 96, 0), 2));
    QLinearGradient fill(0, 0, 0, 58);
    fill.setColorAt(0, QColor(255, 196, 80));
    fill.setColorAt(1, QColor(255, 140, 20));
    p.setBrush(fill);
    p.drawPath(shape);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 120));
    QPainterPath gleam;
    gleam.moveTo(9, 12);
    gleam.lineTo(22, 23);
    gleam.lineTo(9, 26);
    gleam.closeSubpath();
    p.drawPath(gleam);
    return image;
}

QImage EmojiIcon(const QString& emoji, int size, double fill = 0.9) {
    QImage image = Transparent(size, size);
    QPainter p(&image);
    const double inset = size * (1 - fill) / 2;
    DrawFitted(p, RenderEmoji(emoji, 160), QRectF(inset, inset, size - 2 * inset, size - 2 * inset));
    return image;
}

// The loudspeaker with a white halo, so it shows on every picture it hovers over.
QImage SpeakerCursor() {
    const QImage art = RenderEmoji(QString::fromUtf8("🔊"), 160);
    const QRectF box(3, 3, 26, 26);
    QImage halo = Transparent(32, 32);
    {
        QPainter p(&halo);
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) DrawFitted(p, art, box.translated(dx, dy));
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(halo.rect(), QColor(255, 255, 255, 230));
    }
    QImage image = Transparent(32, 32);
    QPainter p(&image);
    p.drawImage(0, 0, halo);
    DrawFitted(p, art, box);
    return image;
}

// A purple rounded square with a letter tile and an apple: a first English word.
QImage AppIcon(int size) {
    const int big = 256;
    QImage image = Transparent(big, big);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient back(0, 0, big, big);
    back.setColorAt(0, QColor(176, 176, 255));
    back.setColorAt(1, QColor(128, 64, 176));
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(QRectF(8, 8, big - 16, big - 16), 48, 48);

    const QRectF tile(40, 36, 140, 160);
    p.setBrush(QColor(60, 20, 90, 60));
    p.drawRoundedRect(tile.translated(6, 8), 26, 26);
    p.setBrush(QColor(255, 255, 250));
    p.drawRoundedRect(tile, 26, 26);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(140);
    p.setFont(font);
    p.setPen(QColor(128, 0, 128));
    p.drawText(tile.adjusted(0, 4, 0, 0), Qt::AlignCenter, QStringLiteral("A"));

    DrawFitted(p, RenderEmoji(QString::fromUtf8("🍎"), 160), QRectF(136, 120, 110, 110));
    p.end();
    return size == big ? image : image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Stands in for a word picture until a real one is loaded.
QImage TipPlaceholder() {
    QImage image(400, 250, QImage::Format_RGB32);
    image.fill(QColor(240, 240, 255));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 200, 245), 4, Qt::DashLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(14, 14, 372, 222), 22, 22);
    DrawFitted(p, RenderEmoji(QString::fromUtf8("🖼️"), 160), QRectF(130, 55, 140, 140));
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    PrepareHeadlessQt();
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawassets OUT_DIR\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    const std::pair<const char*, QImage> files[] = {
        {"readword_background.jpg", ReaderBackground()},
        {"arrow_prev.png", Arrow(false)},
        {"arrow_next.png", Arrow(true)},
        {"loudspeaker.png", EmojiIcon(QString::fromUtf8("🔊"), 32, 0.94)},
        {"loudspeaker_cursor.png", SpeakerCursor()},
        {"icon_wordbank.png", EmojiIcon(QString::fromUtf8("📚"), 48)},
        {"icon_game.png", EmojiIcon(QString::fromUtf8("🧩"), 48)},
        {"icon_help.png", EmojiIcon(QString::fromUtf8("❓"), 48)},
        {"app_icon.png", AppIcon(64)},
        {"app_icon_256.png", AppIcon(256)},
        {"tip_placeholder.png", TipPlaceholder()},
    };
    // The large background is a JPEG: it decodes several times faster than a PNG, and the
    // reader loads it at every start.
    for (const auto& [name, image] : files) {
        const QString path = out + "/" + name;
        const bool saved = path.endsWith(".jpg") ? SaveJpeg(image, path, 92) : SavePng(image, path);
        if (!saved) return 1;
    }
    return 0;
}
