// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Splits rich text into its lexical pieces. Works on bytes: the code page of a text run is
// only known to the parser, which tracks fonts and groups.

#include <QByteArrayView>

namespace ws {

struct RtfToken {
    enum class Kind { End, GroupStart, GroupEnd, Word, Symbol, HexByte, Text };
    Kind kind = Kind::End;
    QByteArrayView text;  // Word: its letters; Text: a run of literal bytes
    int param = 0;        // Word: its numeric parameter, saturated to the int range
    bool hasParam = false;
    char symbol = 0;        // Symbol: the character after the backslash
    unsigned char byte = 0;  // HexByte: the value of \'hh
};

class RtfTokenizer {
public:
    explicit RtfTokenizer(QByteArrayView data) : data_(data) {}

    RtfToken Next();
    // Drops up to `count` raw bytes, the payload of \binN.
    void SkipBytes(qint64 count);

private:
    RtfToken ReadControl();

    QByteArrayView data_;
    qsizetype pos_ = 0;
};

}  // namespace ws
