// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/rtfreader.h"

#include "shell/rtf/rtfcodepage.h"
#include "shell/rtf/rtfparser.h"

#include <QStringDecoder>
#include <QTextDocument>

namespace ws {

// Loads bytes into a document by one of two routes: a leading "{\rtf" sends them to RtfParser,
// anything else is decoded and gets uniform line ends. The test looks at the very first byte, so a
// byte order mark before "{\rtf" makes the data plain text.
bool RtfReader::IsRichText(QByteArrayView data) { return data.startsWith("{\\rtf"); }

QString RtfReader::PlainText(QByteArrayView data) {
    if (data.startsWith("\xEF\xBB\xBF")) data = data.sliced(3);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(data);
    // Chinese text saved by older Windows editors is in the ANSI code page.
    if (utf8.hasError()) text = DecodeCodePage(data, 54936);
    // The pair goes first; otherwise each "\r\n" would turn into two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    return DocumentSafeText(text);
}

void RtfReader::Load(QByteArrayView data, QTextDocument& doc) {
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    if (IsRichText(data))
        RtfParser(doc).Parse(data);
    else
        doc.setPlainText(PlainText(data));
    doc.setUndoRedoEnabled(undo);
}

}  // namespace ws
