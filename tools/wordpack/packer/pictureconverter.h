// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns a teacher's picture, in any format Qt's image plugins read or an SVG drawing, into
// what the reader shows best: a 400 x 260 baseline JPEG. Safe to run on several threads at
// once.

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>

namespace ws {

class PictureConverter {
public:
    static constexpr int kWidth = 400, kHeight = 260;  // the reader's picture box
    static constexpr int kQuality = 90;
    // The reader panel's background colour, which `--fit contain` pads with.
    static const QColor kPadding;
    // Shapes further than this from the box's (wider or taller) are fitted whole by Auto.
    static constexpr double kFarShape = 1.6;

    enum class Fit {
        Cover,    // scaled to cover the box, centred and cropped
        Contain,  // scaled to fit inside the box, padded with the panel's colour
        // Clip art (a transparent or plain single-colour border, or a shape far from the
        // box's) whole on white or its own border colour; a photo as Cover.
        Auto,
    };
    struct Outcome {
        enum Kind { Converted, Copied, Unreadable } kind = Unreadable;
        QByteArray jpeg;
        QStringList warnings;  // name the file by its file name
        bool contained = false;  // shown whole rather than cropped
    };

    // A baseline, un-rotated 400 x 260 JPEG is copied byte for byte.
    static Outcome Convert(const QString& path, Fit fit);
};

}  // namespace ws
