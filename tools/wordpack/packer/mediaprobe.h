// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cheap checks of the media a teacher supplies, on their bytes.

#include <QByteArray>
#include <QSize>

#include <optional>

namespace ws {

class MediaProbe {
public:
    struct JpegFrame {
        QSize size;
        bool baseline = false;  // SOF0: what every decoder reads
        qsizetype scanStart = -1;  // offset of the first start-of-scan marker, -1 when none
    };
    // The frame header of a JPEG; nullopt for anything else.
    static std::optional<JpegFrame> Jpeg(const QByteArray& data);
    // A JPEG (`frame` its Jpeg()) whose image data stops before its end marker.
    static bool IsTruncatedJpeg(const QByteArray& data, const JpegFrame& frame);
    // A PNG (by its signature) whose chunks do not run whole to its end chunk.
    static bool IsDamagedPng(const QByteArray& data);
    static bool IsWav(const QByteArray& data);
    // A WAV whose data chunk claims more bytes than the file holds.
    static bool IsTruncatedWav(const QByteArray& data);
};

}  // namespace ws
