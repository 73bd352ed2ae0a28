// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/wordkey.h"

namespace ws {

// Each form builds on the one before: TidyEnglish evens out characters and blanks, FoldForCheck
// folds its case, and WordKey drops one final mark.
QString TidyEnglish(const QString& text) {
    QString s = text.normalized(QString::NormalizationForm_KC);
    s.replace(QChar(0x2019), QLatin1Char('\''));  // ’
    s.replace(QChar(0x2018), QLatin1Char('\''));  // ‘, a slip of the same key
    s.replace(QChar(0x201C), QLatin1Char('"'));   // “
    s.replace(QChar(0x201D), QLatin1Char('"'));   // ”
    return s.simplified();
}

QString FoldForCheck(const QString& text) { return TidyEnglish(text).toCaseFolded(); }

QString WordKey(const QString& english) {
    QString key = FoldForCheck(english);
    // back() needs a non-empty string. One mark goes, so "What?!" keeps its "?", and trimming then
    // turns "hello !" into "hello".
    if (!key.isEmpty() && (key.back() == QLatin1Char('.') || key.back() == QLatin1Char('?') ||
                           key.back() == QLatin1Char('!'))) {
        key.chop(1);
        key = key.trimmed();
    }
    return key;
}

}  // namespace ws
