#pragma once
// Cheap checks of the media a teacher supplies: the program shows JPEG pictures in a
// 400 x 260 box and plays WAV sounds.

#include <QByteArray>
#include <QSize>

#include <optional>

namespace ws {

class MediaProbe {
public:
    // The width and height a JPEG's frame header gives; nullopt for anything else.
    static std::optional<QSize> JpegSize(const QByteArray& data);
    static bool IsWav(const QByteArray& data);
};

}  // namespace ws
