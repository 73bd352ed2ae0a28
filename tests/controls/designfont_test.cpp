// SPDX-License-Identifier: GPL-3.0-or-later
// The designed fonts name installed families exactly: a name no font has costs a fontconfig
// fallback search before the first paint and may land on another face.
#include "controls/designfont.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

TEST(DesignFontTest, EveryStandInIsAnInstalledFamily) {
    const QStringList installed = QFontDatabase::families();
    for (const DesignFamily& d : kDesignFamilies) {
        const QStringList families = DesignFamilies(QString::fromUtf8(d.windows));
        ASSERT_FALSE(families.isEmpty()) << d.windows;
        for (const QString& f : families) EXPECT_TRUE(installed.contains(f)) << qPrintable(f);
        // The face Qt settles on is the stand-in itself, not a fallback.
        EXPECT_EQ(QFontInfo(DesignFont(QString::fromUtf8(d.windows), 12)).family(), families[0])
            << d.windows;
    }
}

TEST(DesignFontTest, KeepsFractionalSizesAndUnknownNames) {
    EXPECT_DOUBLE_EQ(DesignFont(QStringLiteral("Verdana"), 14.25).pointSizeF(), 14.25);
    EXPECT_EQ(DesignFamilies(QStringLiteral("Courier")), QStringList{QStringLiteral("Courier")});
    EXPECT_EQ(DesignFamilies(QStringLiteral("Arial")),
              (QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("AR PL UMing CN")}));
}

}  // namespace
}  // namespace ws::test
