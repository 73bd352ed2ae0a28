#include "packer/mediaprobe.h"

namespace ws {

std::optional<QSize> MediaProbe::JpegSize(const QByteArray& data) {
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype n = data.size();
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return std::nullopt;
    qsizetype i = 2;
    while (i + 4 <= n) {
        if (p[i] != 0xFF) return std::nullopt;
        const unsigned char marker = p[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            i += 2;
            continue;
        }
        const int length = (p[i + 2] << 8) | p[i + 3];
        // Start-of-frame markers C0..CF, except C4 (Huffman tables), C8 and CC.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                           marker != 0xCC;
        if (frame) {
            if (i + 9 > n) return std::nullopt;
            const int height = (p[i + 5] << 8) | p[i + 6];
            const int width = (p[i + 7] << 8) | p[i + 8];
            return QSize(width, height);
        }
        if (marker == 0xDA || length < 2) return std::nullopt;  // image data before any frame
        i += 2 + length;
    }
    return std::nullopt;
}

bool MediaProbe::IsWav(const QByteArray& data) {
    return data.size() >= 12 && data.startsWith("RIFF") && data.mid(8, 4) == "WAVE";
}

}  // namespace ws
