// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Teachers' media for the packer's tests: sounds in the formats libsndfile writes, pictures
// with an EXIF turn, and readers of what the packer wrote.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace ws::test {

// A steady tone with optional quiet stretches before and after it.
struct Tone {
    int rate = 44100;
    int channels = 1;
    double amplitude = 0.5;  // of full scale
    int ms = 300;
    int leadMs = 0, tailMs = 0;  // quiet around the tone
    double quiet = 0;            // the quiet stretches' amplitude
};

// `sfFormat`: libsndfile's SF_FORMAT_* major and subtype. False when it cannot be written.
bool WriteSound(const QString& path, int sfFormat, const Tone& tone);

struct Wav {
    bool pcm16 = false;  // 16-bit PCM: the only kind read further
    int rate = 0, channels = 0;
    std::vector<int16_t> samples;
    int Peak() const;
};
Wav ParseWav(const QByteArray& bytes);

// A JPEG of `image` that carries an EXIF orientation (1 to 8).
QByteArray JpegWithOrientation(const QImage& image, int orientation);

// A teacher's folder at `src` with the program's own folders and its default picture, for
// the packer to build from.
void MakeTeacherSource(const QString& src);

// What the reader's picture box shows for `word` from the pack in `pack`; null when the word
// has no picture of its own. The picture is scrambled again afterwards.
QImage ShownPicture(const QString& pack, const QString& word);

}  // namespace ws::test
