// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns a teacher's picture, in any format Qt's image plugins read, into what the reader
// shows best: a 400 x 260 baseline JPEG. Safe to run on several threads at once.

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>

namespace ws {

class PictureConverter {
public:
    static constexpr int kWidth = 400, kHeight = 260;  // the reader's picture box
    static constexpr int kQuality = 90;
    // The reader panel's background colour, which a contained picture is padded with.
    static const QColor kPadding;

    enum class Fit {
        Cover,    // scaled to cover the box, centred and cropped
        Contain,  // scaled to fit inside the box, padded
    };
    struct Outcome {
        enum Kind { Converted, Copied, Unreadable } kind = Unreadable;
        QByteArray jpeg;
        QStringList warnings;  // name the file by its file name
    };

    // A baseline, un-rotated 400 x 260 JPEG is copied byte for byte.
    static Outcome Convert(const QString& path, Fit fit);
};

}  // namespace ws
