// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An answer's id that no other computer gives: a UUID version 7 (RFC 9562) as lower-case
// text, its first 48 bits the answer's time in Unix milliseconds, the rest random. A school
// server that gathers answers from many computers keeps each once by it.

#include <QDateTime>
#include <QString>

namespace ws {

QString NewAnswerUid(const QDateTime& time);
bool IsAnswerUid(const QString& text);

}  // namespace ws
