// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fonts of the designed windows: a family by its Windows name at a point size that need
// not be whole, given as the installed free fonts that stand in for it.

#include <QFont>
#include <QString>
#include <QStringList>

#include <array>

namespace ws {

struct DesignFamily {
    const char* windows;
    // The stand-in first; Chinese text in a Latin face takes its glyphs from the Ming face.
    // The build's small copy of a Chinese face ("… Subset", holding the characters the
    // program shows) comes before the full face, which supplies any character it lacks.
    std::array<const char*, 3> installed;
};

// Chinese renders with Chinese glyphs and the metrics stay close to the design's.
inline constexpr DesignFamily kDesignFamilies[] = {
    {"宋体", {"AR PL UMing CN Subset", "AR PL UMing CN", nullptr}},
    {"楷体_GB2312", {"AR PL UKai CN Subset", "AR PL UKai CN", nullptr}},
    {"Verdana", {"DejaVu Sans", "AR PL UMing CN Subset", "AR PL UMing CN"}},
    {"Arial", {"Liberation Sans", "AR PL UMing CN Subset", "AR PL UMing CN"}},
    {"MS Sans Serif", {"Liberation Sans", "AR PL UMing CN Subset", "AR PL UMing CN"}},
    {"Times New Roman", {"Liberation Serif", "AR PL UMing CN Subset", "AR PL UMing CN"}},
};

// The installed families for a Windows family name; a name not in the table stays as it is.
inline QStringList DesignFamilies(const QString& family) {
    for (const DesignFamily& d : kDesignFamilies) {
        if (family != QString::fromUtf8(d.windows)) continue;
        QStringList families;
        for (const char* name : d.installed)
            if (name) families << QString::fromUtf8(name);
        return families;
    }
    return {family};
}

// The installed families are named exactly: a name no installed font has (宋体, Verdana)
// sends Qt to fontconfig's slow fallback search for each one before the first paint.
// QFont's (family, size) constructor takes whole points and would cut 14.25 to 14.
inline QFont DesignFont(const QString& family, double points) {
    QFont font;
    font.setFamilies(DesignFamilies(family));
    font.setPointSizeF(points);
    return font;
}

}  // namespace ws
