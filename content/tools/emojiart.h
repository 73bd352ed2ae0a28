// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawing helpers shared by the content tools: colour emoji, soft backgrounds, JPEG output.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <cstdint>

class QPainter;

namespace ws::content {

// The tools never need a screen: picks the offscreen platform and drops Qt's chatter about
// the runtime folder, so a build log shows only real problems.
void PrepareHeadlessQt();

// A stable hash: Qt's own is seeded per process, and the pictures must come out the same on
// every build.
uint32_t StableHash(const QString& text);

// A small deterministic generator for decoration positions.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : state_(seed ? seed : 1u) {}
    double Next();  // uniform in [0, 1)
    double Between(double lo, double hi) { return lo + (hi - lo) * Next(); }

private:
    uint32_t state_;
};

// The emoji text drawn large with the colour emoji font and cropped to its visible pixels
// (transparent around it). Null when nothing visible came out.
QImage RenderEmoji(const QString& text, int pixelSize = 180);

// Where `art` lands when it is scaled to fit `box`, keeping its shape, centred in the box.
QRectF FittedRect(const QImage& art, const QRectF& box);
void DrawFitted(QPainter& p, const QImage& art, const QRectF& box);

// A soft two-colour diagonal wash with a few faint light discs on it.
void PaintSoftBackground(QPainter& p, const QRectF& area, const QColor& from, const QColor& to,
                         uint32_t seed);

// A faint shadow on the "ground" under a drawn figure.
void PaintGroundShadow(QPainter& p, const QRectF& figure);

// Two pastel colours picked by `key` from a calm palette.
void PastelPair(uint32_t key, QColor* from, QColor* to);

// Writes an opaque JPEG; false (with a message on stderr) when it cannot be written.
bool SaveJpeg(const QImage& image, const QString& path, int quality = 90);
bool SavePng(const QImage& image, const QString& path);

}  // namespace ws::content
