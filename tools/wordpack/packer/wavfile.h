// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A WAV file in its plain 44-byte form: RIFF, a 16-byte "fmt " chunk and the data chunk.

#include <QByteArray>

namespace ws {

// `formatTag` 1 is PCM (3 float, 6 A-law, 7 µ-law); `data` holds whole frames already.
QByteArray WavFile(int formatTag, int channels, int rate, int bits, const QByteArray& data);

}  // namespace ws
