// SPDX-License-Identifier: GPL-3.0-or-later
// The designed fonts name installed families exactly: a name no font has costs a fontconfig
// fallback search before the first paint and may land on another face.
#include "controls/designfont.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

// The build makes the small copies of the Chinese faces only where fontTools is installed.
bool BuildMadeSubsetFaces() {
    return !QDir(QStringLiteral(WS_BINARY_DIR "/app/fonts")).entryList({"*.ttf"}).isEmpty();
}

TEST(DesignFontTest, EveryStandInIsAnInstalledFamily) {
    const QStringList installed = QFontDatabase::families();
    for (const DesignFamily& d : kDesignFamilies) {
        QStringList families = DesignFamilies(QString::fromUtf8(d.windows));
        if (!BuildMadeSubsetFaces())
            families.removeIf([](const QString& f) { return f.endsWith(" Subset"); });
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
              (QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("AR PL UMing CN Subset"),
                           QStringLiteral("AR PL UMing CN")}));
}

}  // namespace
}  // namespace ws::test
