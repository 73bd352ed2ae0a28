// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/safesvg.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <zlib.h>

namespace ws {

namespace {

// The casts to uchar matter: where char is signed, 0x8B would read as a negative number and never
// match. Data shorter than two bytes counts as not compressed.
bool IsGzip(const QByteArray& data) {
    return data.size() >= 2 && uchar(data[0]) == 0x1F && uchar(data[1]) == 0x8B;
}

// Empty when it unpacks to more than the cap or is damaged (`*tooBig` says which).
QByteArray Gunzip(const QByteArray& data, bool* tooBig) {
    *tooBig = false;
    z_stream z{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own
    // wrapper.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return {};
    QByteArray out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    char chunk[65536];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(chunk, qsizetype(sizeof chunk - z.avail_out));
        // Tested after every chunk, so a small file that unpacks hugely is stopped with at most 64
        // KiB held beyond the cap.
        if (out.size() > SafeSvg::kMaxBytes) {
            *tooBig = true;
            break;
        }
        // A full chunk may mean more output is waiting even with the input used up, so only a
        // part-filled one proves that the data ended early.
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) break;  // cut short
    }
    inflateEnd(&z);
    // The cap can be passed by the very chunk that ends the stream, so reaching the end is not
    // enough.
    return rc == Z_STREAM_END && !*tooBig ? out : QByteArray();
}

// An empty reference matches neither form and so counts as outside.
bool Inside(QStringView reference) {
    const QStringView r = reference.trimmed();
    // A drawing inside a data: address would be drawn by Qt's own plugin, uncleaned.
    return r.startsWith(u'#') || (r.startsWith(QLatin1String("data:"), Qt::CaseInsensitive) &&
                                  !r.startsWith(QLatin1String("data:image/svg"), Qt::CaseInsensitive));
}

// url(…) references in a style: only the drawing's own "#id" ones are kept.
QString CleanStyle(const QString& style, QStringList* outside) {
    // Imports go first and whole, because one written as @import "a.css" has no url( for the
    // second pattern to find.
    static const QRegularExpression kImport(QStringLiteral("@import[^;]*;?"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression kUrl(QStringLiteral("url\\(\\s*['\"]?([^'\")]*)['\"]?\\s*\\)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString s = style;
    for (auto m = kImport.globalMatch(s); m.hasNext();) *outside << m.next().captured(0).trimmed();
    s.remove(kImport);
    QString out;
    qsizetype from = 0;
    for (auto it = kUrl.globalMatch(s); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += s.mid(from, m.capturedStart() - from);
        // Kept as written, quotes included: fill:url(#g) stays, while url('a.png') becomes none
        // and a.png is reported.
        if (Inside(m.capturedView(1))) out += m.captured(0);
        else *outside << m.captured(1), out += QStringLiteral("none");
        from = m.capturedEnd();
    }
    return out + s.mid(from);
}

}  // namespace

// Copies the drawing token by token into a new document, so what is not written out is gone. Every
// refusal returns before `svg` is set, though `outside` may already hold references found by then.
SafeSvg::Result SafeSvg::Clean(const QByteArray& given) {
    Result r;
    const qsizetype mb = kMaxBytes / (1024 * 1024);
    QByteArray data = given;
    if (IsGzip(data)) {
        bool tooBig = false;
        data = Gunzip(given, &tooBig);
        if (data.isEmpty()) {
            r.why = tooBig ? QCoreApplication::translate("wordpack", "it unpacks to more than %1 MB").arg(mb)
                           : QCoreApplication::translate("wordpack", "its compressed data is damaged");
            return r;
        }
    } else if (data.size() > kMaxBytes) {
        r.why = QCoreApplication::translate("wordpack", "it is larger than %1 MB").arg(mb);
        return r;
    }

    QXmlStreamReader in(data);
    QByteArray cleaned;
    QXmlStreamWriter out(&cleaned);
    bool inStyle = false;
    while (!in.atEnd()) {
        switch (in.readNext()) {
        case QXmlStreamReader::DTD:
            // Qt's list holds only unparsed external entities; the text search catches the
            // ordinary ones.
            if (!in.entityDeclarations().isEmpty() || in.text().contains(QLatin1String("<!ENTITY"))) {
                r.why = QCoreApplication::translate("wordpack", "it declares entities, which the packer does not read");
                return r;
            }
            break;  // a plain document type says nothing the drawing needs
        case QXmlStreamReader::EntityReference:
            r.why = QCoreApplication::translate("wordpack", "it declares entities, which the packer does not read");
            return r;
        case QXmlStreamReader::ProcessingInstruction:  // <?xml-stylesheet?> names an outside file
            if (in.processingInstructionTarget() == QLatin1String("xml-stylesheet"))
                r.outside << in.processingInstructionData().toString().trimmed();
            break;
        case QXmlStreamReader::StartElement: {
            out.writeStartElement(in.qualifiedName().toString());
            // The reader keeps namespace declarations apart from the attributes. Without this
            // copy, a prefix such as xlink: would be undeclared in the result.
            for (const QXmlStreamNamespaceDeclaration& ns : in.namespaceDeclarations())
                out.writeAttribute(ns.prefix().isEmpty() ? QStringLiteral("xmlns")
                                                         : QStringLiteral("xmlns:") + ns.prefix().toString(),
                                   ns.namespaceUri().toString());
            for (const QXmlStreamAttribute& a : in.attributes()) {
                const QString value = a.value().toString();
                // name() leaves out the prefix, so this covers both href and xlink:href.
                if (a.name() == QLatin1String("href") && !Inside(value)) {
                    r.outside << value;
                    continue;
                }
                // Any attribute may carry a url(…), such as fill, filter or style, so all but href
                // are cleaned like a style.
                out.writeAttribute(a.qualifiedName().toString(),
                                   a.name() == QLatin1String("href") ? value : CleanStyle(value, &r.outside));
            }
            inStyle = in.name() == QLatin1String("style");
            break;
        }
        case QXmlStreamReader::EndElement:
            out.writeEndElement();
            inStyle = false;
            break;
        case QXmlStreamReader::Characters:
            if (inStyle) {
                const QString style = CleanStyle(in.text().toString(), &r.outside);
                if (in.isCDATA()) out.writeCDATA(style);
                else out.writeCharacters(style);
            } else {
                out.writeCurrentToken(in);
            }
            break;
        // An error also makes atEnd() true, which ends the loop. The XML declaration is dropped
        // too: the writer produces UTF-8, whatever encoding the source declared.
        case QXmlStreamReader::Invalid:  // the error is said below
        case QXmlStreamReader::StartDocument:
        case QXmlStreamReader::EndDocument:
        case QXmlStreamReader::Comment:
            break;
        default:
            out.writeCurrentToken(in);
        }
    }
    // By now `cleaned` may hold the part before the error; it is thrown away, not returned as half
    // a drawing.
    if (in.hasError()) {
        r.why = in.errorString();
        return r;
    }
    r.svg = cleaned;
    return r;
}

}  // namespace ws
