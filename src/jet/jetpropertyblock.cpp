// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/jetpropertyblock.h"

#include "jet/jetbytes.h"
#include "jet/jetschema.h"

namespace ws::jet {

namespace {

// Serialises named properties into one block: a name chunk listing the UTF-16 names, then a value
// chunk whose records refer to those names by position. PropertyBlock builds both chunks before
// the block itself, because each is preceded by its total length.
QByteArray Utf16(const QString& s) {
    QByteArray out;
    for (QChar ch : s) AppendU16(out, ch.unicode());
    return out;
}

}  // namespace

QByteArray PropertyBlock(const std::vector<Property>& properties) {
    QByteArray names;
    for (const Property& p : properties) {
        const QByteArray n = Utf16(p.name);
        AppendU16(names, static_cast<uint16_t>(n.size()));
        names.append(n);
    }
    QByteArray values;
    AppendU32(values, 6);  // value header: its own length and an empty name
    AppendU16(values, 0);
    for (size_t i = 0; i < properties.size(); ++i) {
        QByteArray data;
        uint8_t type = 0;
        if (const int32_t* n = std::get_if<int32_t>(&properties[i].value)) {
            AppendU32(data, static_cast<uint32_t>(*n));
            type = static_cast<uint8_t>(ColumnType::Long);
        } else {
            data = Utf16(std::get<QString>(properties[i].value));
            type = static_cast<uint8_t>(ColumnType::Text);
        }
        // The record length counts its own 8-byte header: a Long takes 8 + 4 = 12, the text
        // "08.50" takes 8 + 10 = 18.
        AppendU16(values, static_cast<uint16_t>(8 + data.size()));
        AppendU8(values, 0);  // flags
        AppendU8(values, type);
        AppendU16(values, static_cast<uint16_t>(i));
        AppendU16(values, static_cast<uint16_t>(data.size()));
        values.append(data);
    }
    // The explicit length keeps the zero byte, at which the string literal would otherwise be cut
    // off.
    QByteArray block("MR2\0", 4);
    AppendU32(block, static_cast<uint32_t>(6 + names.size()));
    AppendU16(block, 0x0080);
    block.append(names);
    AppendU32(block, static_cast<uint32_t>(6 + values.size()));
    AppendU16(block, 0x0000);
    block.append(values);
    return block;
}

}  // namespace ws::jet
