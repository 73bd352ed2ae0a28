#include "shell/fonts.h"

#include <QFont>

namespace ws {

void InstallFontSubstitutions() {
    struct Pair {
        const char* windows;
        const char* installed;
    };
    static const Pair pairs[] = {
        {"宋体", "AR PL UMing CN"},
        {"楷体_GB2312", "AR PL UKai CN"},
        {"Verdana", "DejaVu Sans"},
        {"Arial", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
    };
    for (const Pair& p : pairs) {
        QFont::insertSubstitution(QString::fromUtf8(p.windows), QString::fromUtf8(p.installed));
        // Latin text in a Chinese font still needs Chinese glyphs available as fallback.
        QFont::insertSubstitution(QString::fromUtf8(p.windows), QStringLiteral("AR PL UMing CN"));
    }
}

}  // namespace ws
