// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Facts of the Jet 4 database header (page 0) shared by the reader's checks and the packer.
// Bytes 0x18..0x97 of page 0 are RC4-encrypted with a fixed key. In the decrypted page the
// database password sits at 0x42 as 40 bytes of UTF-16LE, XOR-ed with a 4-byte mask
// repeated ten times: the little-endian int32 of floor(creation date), the little-endian
// double at 0x72. A file without a password holds the bare mask there.

#include <QByteArray>
#include <QString>

#include <cstdint>

#include "jet/jetpagesize.h"

namespace ws::jet4 {

constexpr int kPageSize = jet::kPageSize;
constexpr int kRc4Offset = 0x18;
constexpr int kRc4Length = 128;
constexpr unsigned char kRc4Key[4] = {0xC7, 0xDA, 0x39, 0x6B};
constexpr int kPasswordOffset = 0x42;
constexpr int kPasswordBytes = 40;  // 20 UTF-16 characters at most
constexpr int kCreationDateOffset = 0x72;
extern const char kMagic[];  // 00 01 00 00 "Standard Jet DB" 00, at offset 0
constexpr int kMagicLength = 20;
constexpr int kVersionOffset = 0x14;  // 1 for Jet 4

// RC4 over `data` in place (encryption and decryption are the same operation).
void Rc4(const unsigned char* key, int keyLength, unsigned char* data, int length);

// Toggles the RC4 layer of the header region of a page-0 image (at least 0x98 bytes).
void ToggleHeaderRc4(QByteArray& page0);

// The mask for a decrypted page 0.
uint32_t PasswordMask(const QByteArray& plainPage0);

// The password stored in page 0 as it lies on disk; empty when none.
QString ReadPassword(const QByteArray& diskPage0);

// Stores `password` (at most 20 characters) into a decrypted page 0 whose creation date
// is already set.
void WritePassword(QByteArray& plainPage0, const QString& password);

}  // namespace ws::jet4
