// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/rtf/rtfcodepage.h"

#include <QStringDecoder>

namespace ws {

int CodePageOfCharset(int charset) {
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return 0;
    }
}

namespace {

QByteArray ConverterName(int codePage) {
    switch (codePage) {
    case 936: return "GBK";
    case 54936: return "GB18030";
    case 950: return "Big5";
    case 932: return "Shift_JIS";
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 10000: return "macintosh";
    case 65001: return "UTF-8";
    default: return "windows-" + QByteArray::number(codePage);
    }
}

}  // namespace

QString DecodeCodePage(QByteArrayView bytes, int codePage) {
    if (bytes.isEmpty()) return {};
    // Stateless: a lead byte cut off from its trail byte is dropped, not carried into the
    // next run, which may be in another font's code page.
    constexpr auto kFlags = QStringConverter::Flag::Stateless;
    QStringDecoder decoder(ConverterName(codePage).constData(), kFlags);
    if (!decoder.isValid()) decoder = QStringDecoder("windows-1252", kFlags);
    if (!decoder.isValid()) return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

}  // namespace ws
