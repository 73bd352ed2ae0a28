// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/texttable.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>

#include <optional>
#include <utility>
#include <vector>

namespace ws {

namespace {

struct Decoded {
    QString text;
    QString encoding;
    std::optional<int> badLine;  // first line that is not valid in the encoding
    // UTF-8 with a few damaged sequences: each one's line and bytes.
    std::vector<std::pair<int, QByteArray>> damaged;
};

// The multi-byte sequences of text meant as UTF-8: the valid ones counted, the invalid ones
// (each a maximal invalid part, as Unicode counts them) kept with their line.
struct Utf8Scan {
    int valid = 0;
    std::vector<std::pair<int, QByteArray>> invalid;
    // UTF-8 with errors rather than another encoding: more than half of the sequences that
    // are not ASCII are valid UTF-8. In a GBK list about one in six is, by chance.
    // A list whose last character was cut ends in the start of a valid sequence: that is
    // UTF-8 damaged, not evidence of another encoding ("苹果" cut is one valid, one cut).
    bool cutAtEnd = false;
    bool Utf8Like() const { return valid > static_cast<int>(invalid.size()) - (cutAtEnd ? 1 : 0); }
};

Utf8Scan ScanUtf8(const QByteArray& body) {
    Utf8Scan scan;
    const auto* p = reinterpret_cast<const unsigned char*>(body.constData());
    const qsizetype n = body.size();
    int line = 1;
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            if (b == '\n') ++line;
            ++i;
            continue;
        }
        const int length = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
        int k = 1;
        for (; length > 0 && k < length && i + k < n; ++k) {
            // The second byte's range rules out overlong forms, surrogates and code points
            // beyond U+10FFFF.
            unsigned char low = 0x80, high = 0xBF;
            if (k == 1 && b == 0xE0) low = 0xA0;
            if (k == 1 && b == 0xED) high = 0x9F;
            if (k == 1 && b == 0xF0) low = 0x90;
            if (k == 1 && b == 0xF4) high = 0x8F;
            if (p[i + k] < low || p[i + k] > high) break;
        }
        if (length > 0 && k == length) {
            ++scan.valid;
            i += length;
            continue;
        }
        scan.cutAtEnd = length > 0 && i + k == n;
        scan.invalid.emplace_back(line, body.mid(i, k));
        i += k;
    }
    return scan;
}

// Big5 (Taiwan, Hong Kong) and GBK share their lead bytes, but the characters a Chinese
// spreadsheet saves in GBK come from GB2312, whose second bytes are all 0xA1 or above; about
// two in five Big5 characters have a second byte from 0x40 to 0x7E.
bool LooksLikeBig5(const QByteArray& body) {
    int pairs = 0, lowTrail = 0;
    for (qsizetype i = 0; i + 1 < body.size(); ++i) {
        const auto lead = uchar(body[i]), trail = uchar(body[i + 1]);
        if (lead < 0x81) continue;
        ++pairs;
        lowTrail += trail >= 0x40 && trail <= 0x7E;
        ++i;
    }
    return lowTrail > 0 && lowTrail * 10 >= pairs;  // a tenth or more
}

Decoded Decode(const QByteArray& content, TextTableReader::Format format) {
    Decoded d;
    if (content.startsWith("\xFF\xFE") || content.startsWith("\xFE\xFF")) {
        QStringDecoder dec(content.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        d.text = dec(content.mid(2));
        d.encoding = QStringLiteral("UTF-16");
        if (dec.hasError()) d.badLine = 1;
        return d;
    }
    const bool bom = content.startsWith("\xEF\xBB\xBF");
    const QByteArray body = bom ? content.mid(3) : content;
    Utf8Scan scan = ScanUtf8(body);
    if (scan.invalid.empty() || bom || scan.Utf8Like()) {
        d.encoding = QStringLiteral("UTF-8");
        d.damaged = std::move(scan.invalid);
        if (d.damaged.empty()) d.text = QString::fromUtf8(body);
        return d;
    }
    d.badLine = scan.invalid.front().first;
    if (format == TextTableReader::Format::Tsv) return d;
    if (LooksLikeBig5(body)) {
        QStringDecoder big5("Big5");
        if (big5.isValid()) {
            d.text = big5(body);
            d.encoding = QStringLiteral("Big5");
            d.badLine = big5.hasError() ? std::optional<int>(1) : std::nullopt;
            return d;
        }
    }
    QStringDecoder gb("GB18030");
    if (!gb.isValid()) return d;
    d.text = gb(body);
    d.encoding = QStringLiteral("GB18030");
    d.badLine = gb.hasError() ? std::optional<int>(1) : std::nullopt;
    return d;
}

bool IsBlank(const QStringList& cells) {
    for (const QString& c : cells)
        if (!c.trimmed().isEmpty()) return false;
    return true;
}

}  // namespace

TextTableReader::Format TextTableReader::FormatOf(const QString& path) {
    return path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? Format::Csv : Format::Tsv;
}

TextTable TextTableReader::Parse(const QByteArray& content, Format format, const QString& displayName) {
    TextTable table;
    auto error = [&](int line, const QString& reason) {
        table.errors << QStringLiteral("%1:%2: %3").arg(displayName).arg(line).arg(reason);
    };
    const Decoded decoded = Decode(content, format);
    table.encoding = decoded.encoding;
    constexpr int kShownDamage = 20;  // a list damaged all over needs no thousand lines
    for (size_t i = 0; i < decoded.damaged.size() && i < kShownDamage; ++i) {
        const auto& [line, bytes] = decoded.damaged[i];
        error(line, QCoreApplication::translate("wordpack", "the text is UTF-8, but the bytes %1 here are not; "
                                                            "correct the line or save the list again as UTF-8")
                        .arg(QString::fromLatin1(bytes.toHex(' ').toUpper())));
    }
    if (decoded.damaged.size() > kShownDamage)
        error(decoded.damaged[kShownDamage].first,
              QCoreApplication::translate("wordpack", "and %1 more places from here on where the bytes are not UTF-8")
                  .arg(decoded.damaged.size() - kShownDamage));
    if (!decoded.damaged.empty()) return table;
    if (decoded.badLine) {
        error(*decoded.badLine, format == Format::Csv
                                    ? QCoreApplication::translate("wordpack", "the text is neither UTF-8 nor GB18030")
                                    : QCoreApplication::translate("wordpack", "the text is not UTF-8 (save the list as UTF-8 or Unicode text)"));
        return table;
    }
    const QString& text = decoded.text;
    const QChar separator = format == Format::Csv ? QLatin1Char(',') : QLatin1Char('\t');
    const QChar quote = QLatin1Char('"');

    // One pass over the characters; a quoted cell may hold separators, quotes (doubled) and
    // line breaks. In tab-separated text only a cell that starts with a quote is quoted, and
    // text after its closing quote is kept as written, so a stray quote never loses text.
    int line = 1;
    int rowLine = 1;
    QStringList cells;
    QString cell;
    bool quoted = false;       // inside a quoted cell
    bool wasQuoted = false;    // the current cell started with a quote
    bool afterClose = false;   // a quoted cell has been closed
    bool badRow = false;
    auto endRow = [&] {
        cells << cell;
        cell.clear();
        wasQuoted = afterClose = false;
        if (!badRow && !IsBlank(cells)) {
            if (table.headerLine == 0) {
                table.header = cells;
                table.headerLine = rowLine;
            } else {
                table.rows.push_back({rowLine, cells});
            }
        }
        cells.clear();
        badRow = false;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == quote) {
                if (i + 1 < n && text[i + 1] == quote) {
                    cell += quote;
                    ++i;
                } else {
                    quoted = false;
                    afterClose = true;
                }
            } else {
                if (c == QLatin1Char('\n')) ++line;
                if (!(c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))) cell += c;
            }
            continue;
        }
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) continue;
        if (c == QLatin1Char('\n')) {
            endRow();
            rowLine = ++line;
            continue;
        }
        if (c == separator) {
            cells << cell;
            cell.clear();
            wasQuoted = afterClose = false;
            continue;
        }
        if (c == quote && cell.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
            continue;
        }
        if (format == Format::Csv && (afterClose || c == quote)) {
            if (!badRow)
                error(line, afterClose ? QCoreApplication::translate("wordpack", "text after the closing quote of a cell")
                                       : QCoreApplication::translate("wordpack", "a quote inside a cell that does not start with one"));
            badRow = true;
        }
        cell += c;
    }
    if (quoted) {
        error(rowLine, QCoreApplication::translate("wordpack", "a quoted cell is not closed"));
        return table;
    }
    if (!cell.isEmpty() || !cells.isEmpty()) endRow();
    return table;
}

TextTable TextTableReader::Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        TextTable table;
        table.errors << QCoreApplication::translate("wordpack", "%1:0: cannot read the file: %2").arg(path, file.errorString());
        return table;
    }
    return Parse(file.readAll(), FormatOf(path), path);
}

}  // namespace ws
