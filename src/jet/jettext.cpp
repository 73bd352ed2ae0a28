// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/jettext.h"

#include <array>
#include <limits>
#include <stdexcept>

namespace ws::jet {

namespace {

// Converts text to its stored bytes and back, and builds index keys for a small set of characters.
// EncodeText chooses between plain two-byte units and the compressed form, and DecodeText tells
// them apart by a leading FF FE alone. That is why the encoder first looks for text that would be
// misread in one form or the other. GeneralTextKey is separate and one-way: its keys ignore case,
// so they cannot be turned back into text.
bool FitsOneByte(char16_t c) { return c <= 0xFF; }

QByteArray RawUcs2(const QString& text) {
    QByteArray out;
    out.reserve(text.size() * 2);
    for (QChar ch : text) {
        out.append(static_cast<char>(ch.unicode() & 0xFF));
        out.append(static_cast<char>(ch.unicode() >> 8));
    }
    return out;
}

// Shortest compressed form: a two-state walk (one-byte mode, two-byte mode) where each mode
// change costs one 00 byte. The string starts in one-byte mode.
QByteArray Compressed(const QString& text) {
    const int n = static_cast<int>(text.size());
    constexpr int kInf = std::numeric_limits<int>::max() / 4;
    // cost[i][m]: bytes for characters i.. when standing in mode m (0 one-byte, 1 two-byte).
    std::vector<std::array<int, 2>> cost(n + 1, {0, 0});
    std::vector<std::array<int, 2>> next(n + 1, {0, 1});
    // Runs from the end because a character's cost depends on the cost of what follows it.
    // Two-byte mode takes any character, so a finite choice remains in both modes.
    for (int i = n - 1; i >= 0; --i) {
        const char16_t c = text[i].unicode();
        for (int m = 0; m < 2; ++m) {
            const int stay = (m == 0 && !FitsOneByte(c)) ? kInf : (m == 0 ? 1 : 2) + cost[i + 1][m];
            const int o = 1 - m;
            const int sw = (o == 0 && !FitsOneByte(c)) ? kInf : 1 + (o == 0 ? 1 : 2) + cost[i + 1][o];
            cost[i][m] = std::min(stay, sw);
            // A tie stays in the current mode. Between two-byte characters, two Latin letters cost
            // 4 bytes either way and stay two-byte; three cost 6 against 5 with the toggles, so
            // they switch.
            next[i][m] = stay <= sw ? m : o;
        }
    }
    QByteArray out("\xFF\xFE", 2);
    int mode = 0;
    for (int i = 0; i < n; ++i) {
        const int want = next[i][mode];
        if (want != mode) {
            out.append('\0');
            mode = want;
        }
        const char16_t c = text[i].unicode();
        out.append(static_cast<char>(c & 0xFF));
        if (mode == 1) out.append(static_cast<char>(c >> 8));
    }
    return out;
}

}  // namespace

QByteArray EncodeText(const QString& text, bool compressible) {
    bool lowByteZero = false;  // a 00 byte would read as a mode toggle
    // U+4E00, for example, has the low byte 00, which comes first in its pair, just where
    // DecodeText looks for a toggle.
    for (QChar ch : text) lowByteZero |= (ch.unicode() & 0xFF) == 0;
    // Stored plainly, U+FEFF gives the bytes FF FE and would be decoded as compressed text, so
    // such text is packed even when that is longer or the column is not compressible.
    const bool looksCompressed = !text.isEmpty() && text[0].unicode() == 0xFEFF;
    if (lowByteZero) {
        if (looksCompressed)
            throw std::invalid_argument("text starting with U+FEFF cannot be stored");
        return RawUcs2(text);
    }
    if (!compressible && !looksCompressed) return RawUcs2(text);
    QByteArray packed = Compressed(text);
    // The two marker bytes count: "ab" takes 4 bytes both ways and stays plain, while "abc" takes
    // 5 against 6 and is packed.
    if (looksCompressed || packed.size() < text.size() * 2) return packed;
    return RawUcs2(text);
}

QString DecodeText(const QByteArray& stored) {
    QString out;
    const auto* p = reinterpret_cast<const unsigned char*>(stored.constData());
    const int n = static_cast<int>(stored.size());
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        bool oneByte = true;
        for (int i = 2; i < n;) {
            if (p[i] == 0) {
                oneByte = !oneByte;
                ++i;
            } else if (oneByte) {
                out.append(QChar(static_cast<char16_t>(p[i++])));
            } else if (i + 1 < n) {
                out.append(QChar(static_cast<char16_t>(p[i] | (p[i + 1] << 8))));
                i += 2;
            } else {
                // Half a character at the end is dropped, as the plain form below does with an odd
                // last byte.
                break;
            }
        }
        return out;
    }
    for (int i = 0; i + 1 < n; i += 2) out.append(QChar(static_cast<char16_t>(p[i] | (p[i + 1] << 8))));
    return out;
}

QByteArray GeneralTextKey(const QString& text) {
    // Inline weights of the general sort order; letters ignore case.
    static constexpr unsigned char kLetters[26] = {
        0x4A, 0x4C, 0x4D, 0x4F, 0x51, 0x53, 0x55, 0x57, 0x59, 0x5B, 0x5C, 0x5E, 0x60,
        0x62, 0x64, 0x66, 0x68, 0x69, 0x6B, 0x6D, 0x6F, 0x71, 0x73, 0x75, 0x76, 0x78};
    QString value = text;
    while (value.endsWith(QLatin1Char(' '))) value.chop(1);  // trailing spaces are not keyed
    QByteArray key;
    key.append('\x7F');
    for (QChar ch : value) {
        const char16_t c = ch.unicode();
        if (c >= 'a' && c <= 'z') {
            key.append(static_cast<char>(kLetters[c - 'a']));
        } else if (c >= 'A' && c <= 'Z') {
            key.append(static_cast<char>(kLetters[c - 'A']));
        } else if (c >= '0' && c <= '9') {
            // Digits get rising even weights, so "_7" becomes 7F 2B 03 44 01 00.
            key.append(static_cast<char>(0x36 + 2 * (c - '0')));
        } else if (c == '_') {
            key.append("\x2B\x03", 2);
        } else {
            throw std::invalid_argument("no general sort order key for this character");
        }
    }
    // The explicit length keeps the final 00, which would otherwise end the literal.
    key.append("\x01\x00", 2);  // end of text, end of the (empty) extra bytes
    return key;
}

}  // namespace ws::jet
