// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a help text into a document: rich text when the bytes begin with "{\rtf", plain text
// otherwise (UTF-8, or GB18030 where the bytes are not valid UTF-8). Any bytes are accepted:
// the result is always a document, however little of the input made sense.

#include <QByteArrayView>
#include <QString>

class QTextDocument;

namespace ws {

class RtfReader {
public:
    static bool IsRichText(QByteArrayView data);
    static QString PlainText(QByteArrayView data);

    // Replaces the content of `doc`.
    static void Load(QByteArrayView data, QTextDocument& doc);
};

}  // namespace ws
