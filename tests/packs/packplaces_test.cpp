// SPDX-License-Identifier: GPL-3.0-or-later
// Where packs are found beside the user's own: the folders of $XDG_DATA_DIRS (listed after the
// user's, a user's pack of the same name winning, the first folder winning among them) and
// the copies a refresh kept aside, offered as "旧词库 DATE" with the unit chosen in them.
#include "packs/packcatalog.h"
#include "packs/packplaces.h"
#include "packs/startpack.h"

#include "files/foldercopy.h"
#include "packs/packlocations.h"
#include "filebytes.h"
#include "tempcontent.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

class PackPlacesTest : public ::testing::Test {
protected:
    PackPlacesTest() : saved_(qgetenv("XDG_DATA_DIRS")) {
        qputenv("XDG_DATA_DIRS", QFile::encodeName(first() + ":relative/ignored:" + second()));
        Pack(packs.PacksRoot() + "/甲");
        Pack(first() + "/wordstudy/packs/甲");
        Pack(first() + "/wordstudy/packs/乙");
        Pack(second() + "/wordstudy/packs/乙");
        Pack(second() + "/wordstudy/packs/丙");
        PutFile(second() + "/wordstudy/packs/no pack/notes.txt", "no settings file");
        Pack(packs.userDataHome() + "/content-20261218-183000");
        Pack(packs.userDataHome() + "/content-20261219-090000");
        PutFile(packs.userDataHome() + "/content-20261220-100000/notes.txt", "no pack");
    }
    ~PackPlacesTest() override { qputenv("XDG_DATA_DIRS", saved_); }
    QString first() const { return sys.path() + "/one"; }
    QString second() const { return sys.path() + "/two"; }
    void Pack(const QString& at) {
        QDir().mkpath(QFileInfo(at).path());
        FolderCopy::Copy(source.path(), at);
    }

    QByteArray saved_;
    TempContent source;
    QTemporaryDir sys, home;
    PackLocations packs{home.path() + "/wordstudy"};
};

TEST_F(PackPlacesTest, SystemPacksAfterTheUsersOwnAndKeptCopiesLast) {
    const PackPlaces places(packs);
    EXPECT_EQ(PackPlaces::SystemRoots(),
              (QStringList{first() + "/wordstudy/packs", second() + "/wordstudy/packs"}));
    EXPECT_EQ(places.SystemNames(), (QStringList{"丙", "乙"}));
    EXPECT_EQ(places.KeptNames(), (QStringList{"旧词库 20261219-090000", "旧词库 20261218-183000"}));
    EXPECT_EQ(places.KindOf("甲"), PackKind::Own);
    EXPECT_EQ(places.PathOf("甲"), packs.PackPath("甲"));
    EXPECT_EQ(places.PathOf("乙"), first() + "/wordstudy/packs/乙");
    EXPECT_EQ(places.KindOf("no pack"), PackKind::None);
    EXPECT_EQ(places.KindOf("旧词库 20261220-100000"), PackKind::None);
    EXPECT_EQ(places.KindOf("旧词库 ../packs/甲"), PackKind::None);
    const PackCatalog catalog(packs, source.path());
    EXPECT_EQ(catalog.Names(), (QStringList{"", "甲", "丙", "乙", "旧词库 20261219-090000",
                                            "旧词库 20261218-183000"}));
    EXPECT_FALSE(catalog.IsOwn("乙"));  // not the user's to rename or remove
    EXPECT_FALSE(catalog.IsOwn("旧词库 20261219-090000"));

    // Every account finds the same school packs.
    QTemporaryDir otherHome;
    QStringList others = PackPlaces(PackLocations(otherHome.path() + "/wordstudy")).SystemNames();
    others.sort();
    EXPECT_EQ(others, (QStringList{"丙", "乙", "甲"}));
}

TEST_F(PackPlacesTest, AKeptCopyOpensInPlaceWithItsChosenUnit) {
    packs.SetLastChosen("旧词库 20261218-183000");
    const StartPack start = StartPack::Choose(source.path(), packs);
    EXPECT_EQ(start.name, "旧词库 20261218-183000");
    EXPECT_EQ(start.folder, packs.userDataHome() + "/content-20261218-183000");
    EXPECT_TRUE(start.notices.isEmpty());
}

TEST_F(PackPlacesTest, ASystemPackChosenLastIsOpenedAgain) {
    packs.SetLastChosen("丙");
    const StartPack start = StartPack::Choose(source.path(), packs);
    EXPECT_EQ(start.name, "丙");
    // In place where it can be written (as here), else through the per-user copy.
    EXPECT_TRUE(start.folder == second() + "/wordstudy/packs/丙" ||
                start.folder == PackPlaces(packs).SystemCopyHome("丙") + "/content")
        << start.folder.toStdString();
}

}  // namespace
}  // namespace ws::test
