// SPDX-License-Identifier: GPL-3.0-or-later
// The sample pack lies beside the program in a build tree or a copied folder, and in
// PREFIX/share/wordstudy/pack for a program installed as PREFIX/bin/wordstudy.
#include "packs/shippedpack.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

void Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(ShippedSamplePack, BesideTheProgramOrInTheSharedDataFolder) {
    QTemporaryDir dir;
    const QString root = dir.path();
    Touch(root + "/build/app/wordstudy");
    Touch(root + "/build/app/wordstudy.ini");
    Touch(root + "/copy/WordStudy.INI");  // the pack's own names are matched without case
    Touch(root + "/usr/bin/wordstudy");
    Touch(root + "/usr/share/wordstudy/pack/wordstudy.ini");
    struct Case {
        const char* name;
        QString executableFolder, pack;
    };
    for (const Case& c : {Case{"build tree", root + "/build/app", root + "/build/app"},
                          Case{"copied folder", root + "/copy", root + "/copy"},
                          Case{"installed", root + "/usr/bin", root + "/usr/share/wordstudy/pack"}})
        EXPECT_EQ(ShippedSamplePack(c.executableFolder), c.pack) << c.name;
}

}  // namespace
}  // namespace ws::test
