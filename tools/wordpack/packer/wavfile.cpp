// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/wavfile.h"

#include <QtEndian>

namespace ws {

// Writes the header fields one after another in little-endian order, whatever the host's byte
// order, and appends the samples unchanged.
QByteArray WavFile(int formatTag, int channels, int rate, int bits, const QByteArray& data) {
    QByteArray wav;
    wav.reserve(44 + data.size());
    auto u32 = [&](quint32 v) {
        v = qToLittleEndian(v);
        wav.append(reinterpret_cast<const char*>(&v), 4);
    };
    auto u16 = [&](quint16 v) {
        v = qToLittleEndian(v);
        wav.append(reinterpret_cast<const char*>(&v), 2);
    };
    // Bytes per frame: mono 16-bit gives 2, so 22,050 Hz makes 44,100 bytes a second.
    const int block = channels * bits / 8;
    wav.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36.
    u32(static_cast<quint32>(36 + data.size()));
    wav.append("WAVEfmt ");
    u32(16);
    u16(static_cast<quint16>(formatTag));
    u16(static_cast<quint16>(channels));
    u32(static_cast<quint32>(rate));
    u32(static_cast<quint32>(rate * block));
    u16(static_cast<quint16>(block));
    u16(static_cast<quint16>(bits));
    wav.append("data");
    u32(static_cast<quint32>(data.size()));
    return wav + data;
}

}  // namespace ws
