// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Jet 4 text: UCS-2 little-endian, or the compressed form (FF FE, then runs of one-byte
// characters and two-byte characters separated by 00 toggles), and the text keys of
// indexes in the general sort order.

#include <QByteArray>
#include <QString>

namespace ws::jet {

// The stored bytes of a text value. With `compressible` (the column's compressed-unicode
// flag) the compressed form is used where it is shorter. Throws std::invalid_argument for
// text the format cannot tell apart from its compressed form.
QByteArray EncodeText(const QString& text, bool compressible);

// The inverse, for reading back what EncodeText wrote.
QString DecodeText(const QByteArray& stored);

// The key bytes of a text column value in an ascending index, general sort order (the
// order Access 2000 to 2007 write for Jet 4), flag byte included. Only letters, digits and
// '_' are encoded; anything else throws std::invalid_argument, since the writer only
// indexes names it chose itself.
QByteArray GeneralTextKey(const QString& text);

}  // namespace ws::jet
