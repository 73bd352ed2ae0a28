// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/jet4header.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace ws::jet4 {

const char kMagic[] = "\x00\x01\x00\x00Standard Jet DB\x00";

void Rc4(const unsigned char* key, int keyLength, unsigned char* data, int length) {
    unsigned char s[256];
    for (int i = 0; i < 256; ++i) s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % keyLength]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    for (int n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        data[n] ^= s[(s[i] + s[j]) & 0xFF];
    }
}

void ToggleHeaderRc4(QByteArray& page0) {
    if (page0.size() < kRc4Offset + kRc4Length) return;
    Rc4(kRc4Key, 4, reinterpret_cast<unsigned char*>(page0.data()) + kRc4Offset, kRc4Length);
}

uint32_t PasswordMask(const QByteArray& plainPage0) {
    double date = 0;
    std::memcpy(&date, plainPage0.constData() + kCreationDateOffset, sizeof date);
    const double f = std::floor(date);
    // Out-of-range dates cannot come from a real file; keep the cast defined anyway.
    if (!(f >= -2147483648.0 && f <= 2147483647.0)) return 0;
    return static_cast<uint32_t>(static_cast<int32_t>(f));
}

QString ReadPassword(const QByteArray& diskPage0) {
    if (diskPage0.size() < kRc4Offset + kRc4Length) return {};
    QByteArray page = diskPage0.left(kRc4Offset + kRc4Length);
    ToggleHeaderRc4(page);
    const uint32_t mask = PasswordMask(page);
    QString out;
    for (int i = 0; i < kPasswordBytes; i += 2) {
        auto byte = [&](int k) {
            const auto b = static_cast<unsigned char>(page[kPasswordOffset + k]);
            return static_cast<unsigned char>(b ^ ((mask >> (8 * (k % 4))) & 0xFF));
        };
        const char16_t c = static_cast<char16_t>(byte(i) | (byte(i + 1) << 8));
        if (c == 0) break;
        out.append(QChar(c));
    }
    return out;
}

void WritePassword(QByteArray& plainPage0, const QString& password) {
    const uint32_t mask = PasswordMask(plainPage0);
    for (int k = 0; k < kPasswordBytes; ++k) {
        const int ch = k / 2;
        const char16_t c = ch < password.size() ? password[ch].unicode() : 0;
        const auto b = static_cast<unsigned char>(k % 2 == 0 ? (c & 0xFF) : (c >> 8));
        plainPage0[kPasswordOffset + k] =
            static_cast<char>(b ^ ((mask >> (8 * (k % 4))) & 0xFF));
    }
}

}  // namespace ws::jet4
