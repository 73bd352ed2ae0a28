// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Little helpers for laying out Jet pages. Jet stores integers little-endian, except inside
// index entries, which are big-endian so that keys sort as plain bytes.

#include <QByteArray>

#include <cstdint>

namespace ws::jet {

inline void PutU8(QByteArray& b, int at, uint8_t v) { b[at] = static_cast<char>(v); }
inline void PutU16(QByteArray& b, int at, uint16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}
inline void PutU32(QByteArray& b, int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void AppendU8(QByteArray& b, uint8_t v) { b.append(static_cast<char>(v)); }
inline void AppendU16(QByteArray& b, uint16_t v) {
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>(v >> 8));
}
inline void AppendU32(QByteArray& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline void AppendBigEndian(QByteArray& b, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline uint16_t GetU16(const QByteArray& b, int at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) |
                                 (static_cast<uint8_t>(b[at + 1]) << 8));
}
inline uint32_t GetU32(const QByteArray& b, int at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

// A row address as the format writes it in table definitions: row in the low byte, page above.
inline uint32_t RowPointer(uint32_t page, uint8_t row) { return (page << 8) | row; }

}  // namespace ws::jet
