// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/passwordgenerator.h"

#include <QRandomGenerator>

namespace ws {

// Draws nine independent letters, bounded(26) giving 0 to 25 for a to z.
QString PasswordGenerator::Generate() {
    QString out;
    for (int i = 0; i < 9; ++i)
        out.append(QChar(u'a' + static_cast<char16_t>(QRandomGenerator::system()->bounded(26))));
    return out;
}

bool PasswordGenerator::IsAcceptable(const QString& password) {
    if (password.isEmpty() || password.size() > 20) return false;
    // Line breaks are control characters and would split the settings line; surrogates are halves
    // of characters beyond 16 bits.
    for (QChar c : password)
        if (c.category() == QChar::Other_Control || c.isSurrogate()) return false;
    return true;
}

}  // namespace ws
