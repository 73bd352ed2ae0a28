#pragma once
// The fonts of the designed windows: a family by its Windows name (shell/fonts maps it to an
// installed font) at a point size that need not be whole.

#include <QFont>
#include <QString>

namespace ws {

// QFont's (family, size) constructor takes whole points and would cut 14.25 to 14.
inline QFont DesignFont(const QString& family, double points) {
    QFont font(family);
    font.setPointSizeF(points);
    return font;
}

}  // namespace ws
