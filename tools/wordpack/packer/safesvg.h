// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A teacher's SVG made safe to draw from itself alone: an outside picture, file or style sheet
// it names is left out (only its own parts, "#id", and pictures inside it, "data:", stay), a
// drawing that declares entities is refused, and a compressed one is unpacked within a cap.
// Qt SVG would otherwise open any path an <image> names, relative to the packer's working
// folder, and put that file into the pack.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ws {

class SafeSvg {
public:
    // What an SVG may take unpacked; the drawings of a clip-art collection are a few kB to a
    // few MB.
    static constexpr qsizetype kMaxBytes = 16 * 1024 * 1024;

    struct Result {
        QByteArray svg;      // empty: refused, `why` says why
        QString why;
        QStringList outside;  // the references left out, as the drawing wrote them
    };
    static Result Clean(const QByteArray& data);
};

}  // namespace ws
