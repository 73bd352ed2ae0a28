// SPDX-License-Identifier: GPL-3.0-or-later
// The designed look is the one Qt gives where no desktop theme speaks (as in this test
// process): set under any theme, it leaves every screen as it was designed.
#include "controls/designedlook.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

TEST(DesignedLook, ThePaletteIsQtsOwnLightOneInEveryGroupAndRole) {
    const QPalette designed = DesignedPalette();
    const QPalette plain = QApplication::palette();
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto group = static_cast<QPalette::ColorGroup>(g);
            const auto role = static_cast<QPalette::ColorRole>(r);
            EXPECT_EQ(designed.color(group, role).name(QColor::HexArgb).toStdString(),
                      plain.color(group, role).name(QColor::HexArgb).toStdString())
                << "group " << g << " role " << r;
        }
}

TEST(DesignedLook, TheDefaultFontIsQtsPlainOne) {
    EXPECT_EQ(DesignedDefaultFont().family(), QApplication::font().family());
    EXPECT_EQ(DesignedDefaultFont().pointSizeF(), QApplication::font().pointSizeF());
}

}  // namespace
}  // namespace ws::test
