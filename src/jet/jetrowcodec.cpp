// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/jetrowcodec.h"

#include "jet/jetbytes.h"
#include "jet/jettext.h"

#include <cstring>
#include <stdexcept>

namespace ws::jet {

namespace {

// Encodes one row into the bytes stored on a data page. LayoutRow works out from the table alone
// where each column goes; EncodeRow then uses PutFixed and VarBytes to write, in order, the column
// count, the fixed-length area, the variable-length values, their offsets and the null mask. A
// value whose type or size does not suit its column raises the exception made by Misfit, which
// names the column. The layout passed to EncodeRow must come from the same table, since it is
// indexed without a check.
int FixedWidth(ColumnType type) {
    switch (type) {
    case ColumnType::Boolean: return 0;  // lives in the null mask
    case ColumnType::Byte: return 1;
    case ColumnType::Integer: return 2;
    case ColumnType::Long: return 4;
    case ColumnType::DateTime: return 8;
    default: return 0;
    }
}

std::invalid_argument Misfit(const Column& c, const char* why) {
    return std::invalid_argument(QStringLiteral("column %1: %2").arg(c.name, QLatin1String(why)).toStdString());
}

void PutFixed(QByteArray& out, int at, const Column& c, const Value& v) {
    if (c.type == ColumnType::DateTime) {
        const double* d = std::get_if<double>(&v);
        if (!d) throw Misfit(c, "a date is needed");
        char bytes[8];
        std::memcpy(bytes, d, 8);
        for (int i = 0; i < 8; ++i) out[at + i] = bytes[i];
        return;
    }
    const int64_t* n = std::get_if<int64_t>(&v);
    if (!n) throw Misfit(c, "a number is needed");
    switch (c.type) {
    case ColumnType::Byte:
        // Checked before narrowing, which would otherwise store 300 as 44.
        if (*n < 0 || *n > 255) throw Misfit(c, "out of range");
        PutU8(out, at, static_cast<uint8_t>(*n));
        break;
    case ColumnType::Integer:
        if (*n < -32768 || *n > 32767) throw Misfit(c, "out of range");
        PutU16(out, at, static_cast<uint16_t>(static_cast<int16_t>(*n)));
        break;
    case ColumnType::Long:
        if (*n < INT32_MIN || *n > INT32_MAX) throw Misfit(c, "out of range");
        PutU32(out, at, static_cast<uint32_t>(static_cast<int32_t>(*n)));
        break;
    default:
        throw Misfit(c, "not a fixed-length type");
    }
}

QByteArray VarBytes(const Column& c, const Value& v) {
    QByteArray data;
    if (const QString* s = std::get_if<QString>(&v)) {
        if (!c.IsTextual()) throw Misfit(c, "text given for a binary column");
        data = EncodeText(*s, c.extFlags & kCompressedUnicode);
    } else if (const QByteArray* b = std::get_if<QByteArray>(&v)) {
        if (c.IsTextual()) throw Misfit(c, "bytes given for a text column");
        data = *b;
    } else {
        throw Misfit(c, "text or bytes are needed");
    }
    if (c.IsLongValue()) {
        // Kept inside the row: a 12-byte header whose top bit says "the value follows".
        QByteArray inlined;
        // Five bytes of data give the length word 0x80000005, then eight zero bytes and the data,
        // 17 bytes in all. The column's length is not checked for such values.
        AppendU32(inlined, static_cast<uint32_t>(data.size()) | 0x80000000u);
        AppendU32(inlined, 0);
        AppendU32(inlined, 0);
        return inlined + data;
    }
    // Compares encoded bytes, not characters.
    if (data.size() > c.length) throw Misfit(c, "longer than the column");
    return data;
}

}  // namespace

RowLayout LayoutRow(const Table& table) {
    RowLayout layout;
    layout.columns.resize(table.columns.size());
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const Column& c = table.columns[i];
        ColumnPlacement& p = layout.columns[i];
        p.varBefore = layout.varCount;
        if (c.IsFixed()) {
            const int width = FixedWidth(c.type);
            // A Long, a Text and a DateTime get offsets 0 and 4 for the two fixed columns, a fixed
            // area of 12 bytes and variable slot 0 for the Text. A Boolean has no width, so its
            // offset stays 0.
            p.fixedOffset = width ? layout.fixedSize : 0;
            layout.fixedSize += width;
        } else {
            p.varIndex = layout.varCount++;
        }
    }
    return layout;
}

QByteArray EncodeRow(const Table& table, const RowLayout& layout, const Row& row) {
    const int n = static_cast<int>(table.columns.size());
    if (static_cast<int>(row.size()) != n) throw std::invalid_argument("row width differs from the table");
    QByteArray out;
    AppendU16(out, static_cast<uint16_t>(n));
    // The whole fixed area is reserved up front, so a null leaves zeros and later columns keep
    // their offsets.
    out.append(QByteArray(layout.fixedSize, '\0'));
    QByteArray nullMask((n + 7) / 8, '\0');
    std::vector<uint16_t> varStart(layout.varCount, 0);
    auto markPresent = [&](int i) { nullMask[i / 8] = static_cast<char>(nullMask[i / 8] | (1 << (i % 8))); };

    for (int i = 0; i < n; ++i) {
        const Column& c = table.columns[i];
        const Value& v = row[i];
        const bool isNull = std::holds_alternative<std::monostate>(v);
        if (c.type == ColumnType::Boolean) {
            const int64_t* b = std::get_if<int64_t>(&v);
            // Null and false both leave the bit clear, so they are stored alike.
            if (b && *b) markPresent(i);  // the mask bit is the value
            continue;
        }
        if (c.IsFixed()) {
            if (!isNull) {
                PutFixed(out, 2 + layout.columns[i].fixedOffset, c, v);
                markPresent(i);
            }
        }
    }
    // Variable values follow in slot order, which is column order.
    for (int i = 0; i < n; ++i) {
        const Column& c = table.columns[i];
        if (c.IsFixed()) continue;
        // The start is recorded even for a null, which gives it a length of zero; the mask bit is
        // what tells it from an empty byte value.
        varStart[layout.columns[i].varIndex] = static_cast<uint16_t>(out.size());
        if (std::holds_alternative<std::monostate>(row[i])) continue;
        out.append(VarBytes(c, row[i]));
        markPresent(i);
    }
    if (layout.varCount > 0) {
        AppendU16(out, static_cast<uint16_t>(out.size()));  // end of the variable data
        // Offsets count from the start of the row and go last column first. After one Long, values
        // of 5 and 4 bytes start at 6 and 11 and end at 15, so the words written are 15, 11, 6 and
        // then the count 2.
        for (int k = layout.varCount - 1; k >= 0; --k) AppendU16(out, varStart[k]);
        AppendU16(out, static_cast<uint16_t>(layout.varCount));
    }
    out.append(nullMask);
    // Long values are kept in the row, so their whole text or data counts towards this limit.
    if (out.size() > kMaxRowSize) throw std::invalid_argument("row too long for a data page");
    return out;
}

}  // namespace ws::jet
