// SPDX-License-Identifier: GPL-3.0-or-later
// The program opens the pack chosen last, or the sample pack (saying so once when the
// chosen one is gone); the choice lives in the user's data folder, never in a pack.
#include "packs/startpack.h"

#include "packs/packlocations.h"
#include "store/storeerror.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "filebytes.h"

#include <gtest/gtest.h>

namespace ws::test {
namespace {

TEST(StartPack, OpensTheChosenPackOrTheSample) {
    QTemporaryDir dir;
    const QString sample = dir.path() + "/lib/wordstudy";  // writable: used in place
    PutFile(sample + "/wordstudy.ini", "sample");
    const PackLocations packs(dir.path() + "/share/wordstudy");
    PutFile(packs.PackPath("class 3") + "/wordstudy.ini", "mine");
    QDir().mkpath(packs.PackPath("no pack"));  // a folder without a settings file

    struct Case {
        const char* name;
        QString chosen;
        QString folder;
        int notices;
    };
    for (const Case& c : {Case{"none chosen", "", sample, 0},
                          Case{"a pack chosen", "class 3", packs.PackPath("class 3"), 0},
                          Case{"the chosen pack gone", "removed", sample, 1},
                          Case{"a folder that is no pack", "no pack", sample, 1}}) {
        SCOPED_TRACE(c.name);
        packs.SetLastChosen(c.chosen);
        const StartPack start = StartPack::Choose(sample, packs);
        EXPECT_EQ(start.folder, c.folder);
        EXPECT_EQ(start.name, c.folder == sample ? QString() : c.chosen);
        ASSERT_EQ(start.notices.size(), c.notices);
        if (c.notices) {
            EXPECT_EQ(start.notices[0], StartPack::GoneNotice(c.chosen));
            // As written: the sample pack's name was once read as Latin-1.
            EXPECT_EQ(start.notices[0], QStringLiteral("上次选择的词库“%1”已不在了，现在打开示例词库。")
                                            .arg(c.chosen));
            EXPECT_FALSE(start.notices[0].contains('\n'));
            // Said once: the sample pack is the choice now.
            EXPECT_TRUE(StartPack::Choose(sample, packs).notices.isEmpty());
        }
    }
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/share/wordstudy/" + PackLocations::kSettingsFile));
    QFile ini(packs.PackPath("class 3") + "/wordstudy.ini");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), "mine");
    EXPECT_EQ(QDir(packs.PackPath("class 3")).entryList(QDir::Files | QDir::Hidden),
              QStringList({"wordstudy.ini"}));
}

TEST(StartPack, TwoProgramsOnTwoPacksRunAtOnce) {
    QTemporaryDir dir;
    const PackLocations packs(dir.path());
    for (const char* name : {"a", "b"}) PutFile(packs.PackPath(name) + "/wordstudy.ini", "x");
    packs.SetLastChosen("a");
    const StartPack first = StartPack::Choose(dir.path() + "/lib", packs);
    const ContentLock firstLock(first.folder);
    packs.SetLastChosen("b");
    const StartPack second = StartPack::Choose(dir.path() + "/lib", packs);
    EXPECT_NO_THROW(ContentLock{second.folder});
    EXPECT_THROW(ContentLock{first.folder}, StoreError);
}

}  // namespace
}  // namespace ws::test
