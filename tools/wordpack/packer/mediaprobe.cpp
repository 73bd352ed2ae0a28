// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/mediaprobe.h"

#include <QtEndian>

namespace ws {

std::optional<MediaProbe::JpegFrame> MediaProbe::Jpeg(const QByteArray& data) {
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype n = data.size();
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return std::nullopt;
    std::optional<JpegFrame> frame;
    qsizetype i = 2;
    while (i + 4 <= n) {
        if (p[i] != 0xFF) return frame;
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
        const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                             marker != 0xCC;
        if (isFrame && !frame) {
            if (i + 9 > n) return std::nullopt;
            frame = JpegFrame{QSize((p[i + 7] << 8) | p[i + 8], (p[i + 5] << 8) | p[i + 6]), marker == 0xC0, -1};
        }
        if (marker == 0xDA) {
            if (frame) frame->scanStart = i;
            return frame;
        }
        if (length < 2) return frame;
        i += 2 + length;
    }
    return frame;
}

bool MediaProbe::IsTruncatedJpeg(const QByteArray& data, const JpegFrame& frame) {
    // Entropy-coded data stuffs every FF with 00, so FF D9 after the scan is the end marker.
    return frame.scanStart < 0 || data.lastIndexOf(QByteArrayView("\xFF\xD9", 2)) < frame.scanStart;
}

bool MediaProbe::IsDamagedPng(const QByteArray& data) {
    static const QByteArray kSignature("\x89PNG\r\n\x1a\n", 8);
    if (!data.startsWith(kSignature)) return false;
    qsizetype i = kSignature.size();
    // Each chunk: a 4-byte length, a 4-byte type, the data and a 4-byte CRC.
    while (i + 12 <= data.size()) {
        const quint32 length = qFromBigEndian<quint32>(data.constData() + i);
        if (data.mid(i + 4, 4) == "IEND") return false;
        if (length > quint32(data.size())) return true;
        i += 12 + qsizetype(length);
    }
    return true;
}

bool MediaProbe::IsWav(const QByteArray& data) {
    return data.size() >= 12 && data.startsWith("RIFF") && data.mid(8, 4) == "WAVE";
}

bool MediaProbe::IsTruncatedWav(const QByteArray& data) {
    if (!IsWav(data)) return false;
    qsizetype i = 12;
    while (i + 8 <= data.size()) {
        const quint32 size = qFromLittleEndian<quint32>(data.constData() + i + 4);
        if (data.mid(i, 4) == "data") return size != 0xFFFFFFFFu && qsizetype(size) > data.size() - i - 8;
        i += 8 + qsizetype(size) + (size & 1);
    }
    return true;  // no data chunk before the end
}

}  // namespace ws
