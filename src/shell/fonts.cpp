// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/fonts.h"

#include "controls/designfont.h"

#include <QFont>

namespace ws {

void InstallFontSubstitutions() {
    // For the fonts made by their Windows name rather than through DesignFont.
    for (const DesignFamily& d : kDesignFamilies) {
        const QString windows = QString::fromUtf8(d.windows);
        QFont::insertSubstitutions(windows, DesignFamilies(windows));
        // Latin text in a Chinese font still needs Chinese glyphs available as fallback.
        QFont::insertSubstitution(windows, QStringLiteral("AR PL UMing CN"));
    }
}

}  // namespace ws
