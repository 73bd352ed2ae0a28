// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/texttable.h"

#include <QFile>
#include <QStringDecoder>

#include <optional>

namespace ws {

namespace {

struct Decoded {
    QString text;
    QString encoding;
    std::optional<int> badLine;  // first line that is not valid in the encoding
};

// The first line holding bytes that are not UTF-8; nullopt when all of it is.
std::optional<int> FirstBadUtf8Line(const QByteArray& body) {
    {
        QStringDecoder dec(QStringDecoder::Utf8);
        const QString all = dec(body);  // decoding happens when the result becomes a QString
        if (!dec.hasError()) return std::nullopt;
    }
    const QList<QByteArray> lines = body.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString line = dec(lines[i]);
        if (dec.hasError()) return i + 1;
    }
    return 1;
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
    d.badLine = FirstBadUtf8Line(body);
    if (!d.badLine) {
        d.text = QString::fromUtf8(body);
        d.encoding = QStringLiteral("UTF-8");
        return d;
    }
    if (bom || format == TextTableReader::Format::Tsv) return d;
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
    if (decoded.badLine) {
        error(*decoded.badLine, format == Format::Csv
                                    ? QStringLiteral("the text is neither UTF-8 nor GB18030")
                                    : QStringLiteral("the text is not UTF-8 (save the list as UTF-8 or Unicode text)"));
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
                error(line, afterClose ? QStringLiteral("text after the closing quote of a cell")
                                       : QStringLiteral("a quote inside a cell that does not start with one"));
            badRow = true;
        }
        cell += c;
    }
    if (quoted) {
        error(rowLine, QStringLiteral("a quoted cell is not closed"));
        return table;
    }
    if (!cell.isEmpty() || !cells.isEmpty()) endRow();
    return table;
}

TextTable TextTableReader::Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        TextTable table;
        table.errors << QStringLiteral("%1:0: cannot read the file: %2").arg(path, file.errorString());
        return table;
    }
    return Parse(file.readAll(), FormatOf(path), path);
}

}  // namespace ws
