// SPDX-License-Identifier: GPL-3.0-or-later
// Renaming and removing a user's own pack: the folder moves or goes whole, a pack that is a
// link loses the link and never its folder, and a pack a program has open is left alone.
#include "packs/packcatalog.h"

#include "files/foldercopy.h"
#include "store/contentlock.h"
#include "packs/packlocations.h"
#include "store/storeerror.h"
#include "filebytes.h"
#include "tempcontent.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace ws::test {
namespace {

class PackCatalogTest : public ::testing::Test {
protected:
    PackCatalogTest() {
        QDir().mkpath(packs.PacksRoot());
        FolderCopy::Copy(source.path(), packs.PackPath("mine"));
        ::symlink(QFile::encodeName(elsewhere.path()).constData(),
                  QFile::encodeName(packs.PackPath("linked")).constData());
    }
    QStringList Hidden() const {
        return QDir(packs.PacksRoot()).entryList(QDir::Hidden | QDir::AllDirs | QDir::NoDotAndDotDot)
            .filter(QRegularExpression("^\\."));
    }

    TempContent source, elsewhere;
    QTemporaryDir home;
    PackLocations packs{home.path() + "/wordstudy"};
    PackCatalog catalog{packs, source.path()};
};

TEST_F(PackCatalogTest, ALinkedPackLosesItsLinkNeverItsFolder) {
    const auto before = elsewhere.Snapshot();
    ASSERT_EQ(packs.PackNames(), (QStringList{"linked", "mine"}));
    catalog.Remove("linked");
    EXPECT_EQ(packs.PackNames(), QStringList{"mine"});
    EXPECT_EQ(elsewhere.Snapshot(), before);
    EXPECT_TRUE(Hidden().isEmpty());
}

TEST_F(PackCatalogTest, RefusesANameTakenAndAPackInUse) {
    EXPECT_THROW(catalog.Rename("mine", "linked"), StoreError);
    EXPECT_FALSE(catalog.IsOwn(QString()));  // the sample pack
    {
        const ContentLock running(packs.PackPath("mine"));
        EXPECT_THROW(catalog.Remove("mine"), AlreadyRunning);
        EXPECT_THROW(catalog.Rename("mine", "ours"), AlreadyRunning);
    }
    EXPECT_EQ(packs.PackNames(), (QStringList{"linked", "mine"}));
    EXPECT_TRUE(Hidden().isEmpty());
    catalog.Rename("mine", "ours");
    EXPECT_EQ(packs.PackNames(), (QStringList{"linked", "ours"}));
}

}  // namespace
}  // namespace ws::test
