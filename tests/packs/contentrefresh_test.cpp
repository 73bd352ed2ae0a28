// SPDX-License-Identifier: GPL-3.0-or-later
// The refresh of the per-user copy never loses a user's file: a copy with anything of the
// user's in it is kept whole under a dated name, and the user's packs are never touched.
#include "packs/chosenunitcarry.h"
#include "packs/contentlocation.h"

#include "packer/worddatabases.h"
#include "store/appfolder.h"
#include "store/appsettings.h"
#include "files/foldercopy.h"
#include "files/renames.h"
#include "store/mdbtablereader.h"
#include "store/mdu_mycrypto.h"
#include "store/moduledb2.h"
#include "store/storeerror.h"
#include "fakes.h"
#include "filebytes.h"
#include "storerig.h"
#include "tempcontent.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <cerrno>
#include <cstring>

namespace ws::test {
namespace {

// Drives ContentLocation::Refresh through the states a per-user copy can be in when the installed
// pack changes. The tests share one pattern: a first Refresh makes the copy, the test alters it as
// a user or a killed run would, the pack is changed, and a second Refresh is judged by comparing
// whole file trees. ContentRefresh works with tiny made-up files, while ChosenUnitRefresh uses
// databases the store can open, because it reads the chosen unit back. Two switches, the file
// operation hook and the forced rename fallback, bring about failures and must be reset by the
// test that sets them.
void Write(const QString& path, const QByteArray& data) { PutFile(path, data); }
QByteArray Read(const QString& path) { return ReadBytesOrEmpty(path); }

// Reverses the bits of the first 4096 bytes and leaves the rest: of 5000 bytes the last 904 stay
// as they are. Reversing twice gives the original, so this one function both makes the scrambled
// files and reads them.
QByteArray Reversed(QByteArray bytes) {
    for (qsizetype i = 0; i < std::min<qsizetype>(bytes.size(), 4096); ++i)
        bytes[i] = static_cast<char>(mdu_MyCrypto::ReverseBits(static_cast<unsigned char>(bytes[i])));
    return bytes;
}

void ToPlainForm(const QString& scrambled, const QString& plain) {
    // The plain file is written before its source is removed, since its bytes come from there;
    // afterwards just the plain one is left.
    Write(plain, Reversed(Read(scrambled)));
    QFile::remove(scrambled);
}

QMap<QString, QByteArray> Tree(const QString& root) { return FileTree(root); }

// Folders of the user's data folder other than the copy and the user's packs.
QStringList KeptCopies(const QString& home) {
    // The pattern needs the hyphen, so the live copy "content" is not listed. The names are
    // relative to `home`.
    return QDir(home).entryList({"content-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
}

class ContentRefresh : public ::testing::Test {
protected:
    void SetUp() override {
        // The pack mixes scrambled files with ones stored as they are. The copy isn't made here,
        // but by the first Refresh of each test.
        Write(pack + "/daradiraz.dae", "db");
        Write(pack + "/Pics/ljy.jpg", "default picture");
        Write(pack + "/Pics/dog.pet", Reversed("\xFF\xD8\xFF dog picture"));
        Write(pack + "/voice/dog.abw", Reversed("RIFF....WAVE dog"));
        Write(pack + "/ljyword.dae", Reversed("words"));
        // A pack of the user's own beside the copy, there to show that a refresh leaves it alone.
        Write(home + "/packs/mine/wordstudy.ini", "WordDatabaseName=ljyword\n");
        Write(home + "/packs/mine/Pics/cat.pet", "a teacher's cat");
    }
    // The installed pack changes as an update changes it.
    QByteArray Update() {
        // The counter gives each update new bytes, so repeated calls in one test are real changes.
        // The result is the scrambled form, ready to compare with the file on disk.
        const QByteArray words = "words of update " + QByteArray::number(++updates);
        Write(pack + "/ljyword.dae", Reversed(words));
        return Reversed(words);
    }
    int updates = 0;

    QTemporaryDir dir;
    // These paths are built from one another, so `dir`, `pack`, `home` and `copy` must stay
    // declared in this order.
    QString pack = dir.path() + "/usr/lib/wordstudy";
    QString home = dir.path() + "/share/wordstudy";
    QString copy = home + "/content";
};

TEST_F(ContentRefresh, OnlyAnUntouchedCopyIsReplaced) {
    struct Case {
        const char* name;
        std::function<void(const QString& copy)> use;  // what happened to the copy
        // Whether the old copy must be set aside under another name instead of being dropped.
        bool kept;
    };
    const std::vector<Case> cases = {
        {"untouched", [](const QString&) {}, false},
        {"a unit chosen (the settings database rewritten)",
         [](const QString& c) { Write(c + "/daradiraz.dae", "another unit"); }, false},
        {"a run killed while a word was shown (plain forms left)",
         [](const QString& c) {
             // Scrambling these plain forms again gives the bytes that were copied, so nothing
             // here is the user's work.
             ToPlainForm(c + "/Pics/dog.pet", c + "/Pics/dog.jpg");
             ToPlainForm(c + "/ljyword.dae", c + "/ljyword.mdb");
         },
         false},
        {"a file added", [](const QString& c) { Write(c + "/Pics/cat.pet", "my cat"); }, true},
        {"a file removed", [](const QString& c) { QFile::remove(c + "/voice/dog.abw"); }, true},
        {"a file changed", [](const QString& c) { Write(c + "/Pics/ljy.jpg", "my picture"); }, true},
        {"a plain form that is not the copied file",
         [](const QString& c) {
             // The same file names as after a killed run, but with other bytes: the content has to
             // decide, not the name.
             QFile::rename(c + "/Pics/dog.pet", c + "/Pics/dog.jpg");
             Write(c + "/Pics/dog.jpg", "\xFF\xD8\xFF my own dog");
         },
         true},
        {"made before copies kept their record",
         [](const QString& c) { QFile::remove(c + "/" + ContentLocation::kManifestName); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts without a copy or kept copies. The pack keeps the update of the row
        // before, which the next Refresh simply copies.
        QDir(copy).removeRecursively();
        for (const QString& k : KeptCopies(home)) QDir(home + "/" + k).removeRecursively();
        ASSERT_EQ(ContentLocation::Refresh(pack, home).folder, copy);
        c.use(copy);
        // Taken before the second Refresh, as the old copy is moved or deleted by it.
        const auto used = Tree(copy);
        const auto packs = Tree(home + "/packs");
        const QByteArray words = Update();
        int carried = 0;
        // The callback counts how often settings are carried over: once per replacement, whether
        // or not the old copy is kept.
        const ContentLocation::Resolved r = ContentLocation::Refresh(
            pack, home, [&](const QString&, const QString&) { ++carried; });
        EXPECT_EQ(r.folder, copy);
        EXPECT_EQ(carried, 1);
        // The live copy must match the new pack in each row; a user's cat.pet or changed picture
        // may survive in the kept copy but not here.
        EXPECT_EQ(Read(copy + "/ljyword.dae"), words);
        EXPECT_EQ(Read(copy + "/Pics/ljy.jpg"), "default picture");
        EXPECT_FALSE(QFileInfo::exists(copy + "/Pics/cat.pet"));
        EXPECT_EQ(Tree(home + "/packs"), packs);
        EXPECT_FALSE(QFileInfo::exists(home + "/" + ContentLocation::kFreshName));
        const QStringList kept = KeptCopies(home);
        if (c.kept) {
            ASSERT_EQ(kept.size(), 1);
            EXPECT_EQ(r.keptCopy, home + "/" + kept[0]);
            // The kept copy must hold the same files and bytes as the used one, with nothing
            // sorted out or converted back.
            EXPECT_EQ(Tree(r.keptCopy), used);
            EXPECT_TRUE(ContentLocation::KeptCopyNotice(r.keptCopy).contains(r.keptCopy));
        } else {
            EXPECT_TRUE(kept.isEmpty());
            EXPECT_TRUE(r.keptCopy.isEmpty());
        }
        // Said once: the next start finds the fresh copy current.
        const auto fresh = Tree(copy);
        EXPECT_TRUE(ContentLocation::Refresh(pack, home).keptCopy.isEmpty());
        EXPECT_EQ(Tree(copy), fresh);
        EXPECT_EQ(KeptCopies(home), kept);
    }
}

TEST_F(ContentRefresh, ACopyThatIsALinkKeepsWhatItLeadsTo) {
    ContentLocation::Refresh(pack, home);
    const QString elsewhere = dir.path() + "/my-folder";
    // Moves the copy away and puts a link in its place, as a user might to store it elsewhere.
    // Deleting through the link would empty the user's folder.
    ASSERT_TRUE(QDir().rename(copy, elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, copy));
    const auto before = Tree(elsewhere);
    const QByteArray words = Update();
    ContentLocation::Refresh(pack, home);
    EXPECT_FALSE(QFileInfo(copy).isSymLink());
    EXPECT_EQ(Read(copy + "/ljyword.dae"), words);
    EXPECT_EQ(Tree(elsewhere), before);
    // Asked separately because exists() follows links and is false for one whose target is gone,
    // so a leftover link would go unseen.
    EXPECT_FALSE(QFileInfo(home + "/" + ContentLocation::kFreshName).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(home + "/" + ContentLocation::kFreshName));
}

TEST_F(ContentRefresh, AFailedCopyLeavesNoHalfMadeCopyAndNamesTheReason) {
    ContentLocation::Refresh(pack, home);
    const auto before = Tree(copy);
    Update();
    // A half-made copy of an earlier killed run is no obstacle either.
    Write(home + "/" + ContentLocation::kFreshName + "/Pics/half.pet", "half");
    int writes = 0;
    // Only writes are counted, as the name is compared first. Two succeed and the third throws, so
    // a partly filled fresh folder is there to be cleaned up.
    FolderCopy::SetFileOperationHook([&](const char* op, const QString&) {
        if (QLatin1String(op) == QLatin1String("write") && ++writes == 3)
            throw StoreError(QStringLiteral("Cannot write \"x\": No space left on device"));
    });
    try {
        ContentLocation::Refresh(pack, home);
        // Reached only if Refresh returns normally, which would mean the failure was swallowed.
        ADD_FAILURE() << "no error";
    } catch (const StoreError& e) {
        EXPECT_TRUE(e.message().contains("No space left on device")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(copy)) << e.message().toStdString();
    }
    // The hook refers to the local `writes` and outlives this call, so it has to be cleared before
    // the test returns.
    FolderCopy::SetFileOperationHook({});
    EXPECT_FALSE(QFileInfo::exists(home + "/" + ContentLocation::kFreshName));
    // The old copy stays usable because it is replaced only after the new one is complete.
    EXPECT_EQ(Tree(copy), before);
}

TEST_F(ContentRefresh, TheSystemsReasonReachesTheMessage) {
    // A plain file where the fresh folder should go makes creating it fail with EEXIST.
    Write(home + "/" + ContentLocation::kFreshName, "not a folder");
    try {
        ContentLocation::Refresh(pack, home);
        ADD_FAILURE() << "no error";
    } catch (const StoreError& e) {
        // The expected text comes from strerror, since its wording depends on the system and its
        // language.
        EXPECT_TRUE(e.message().contains(QString::fromLocal8Bit(std::strerror(EEXIST))))
            << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(copy));
}

// With the real store: the unit a user chose survives the refresh when the new pack has it.
class ChosenUnitRefresh : public ::testing::Test {
protected:
    std::pair<int16_t, int16_t> StoredUnit(const QString& root) {
        const AppFolder folder(root);
        const auto [book, unit] = StoredBookUnit(folder, AppSettings::Load(folder));
        return {static_cast<int16_t>(book), static_cast<int16_t>(unit)};
    }
    void Choose(const QString& root, int16_t book, int16_t unit) {
        // Read before the database is replaced: the new one must open with the same password.
        const AppSettings settings = AppSettings::Load(AppFolder(root));
        const QString plain = root + "/daradiraz.mdb";
        WriteSettingsDatabase(plain, book, unit, settings.DatabasePassword);
        mdu_MyCrypto::ScrambleFile(plain);
        // QFile::rename doesn't overwrite, so the old database has to be removed first.
        ASSERT_TRUE(QFile::remove(root + "/daradiraz.dae"));
        ASSERT_TRUE(QFile::rename(plain, root + "/daradiraz.dae"));
    }
    TempContent installed;
    QTemporaryDir dir;
    QString home = dir.path() + "/wordstudy";
};

TEST_F(ChosenUnitRefresh, TheChosenUnitSurvivesWhenTheNewPackHasIt) {
    struct Case {
        const char* name;
        int16_t book, unit;
        std::pair<int16_t, int16_t> after;
    };
    // The unit the pack comes with, which is what must be set again when the chosen one doesn't
    // exist in the new pack.
    const std::pair<int16_t, int16_t> packed = StoredUnit(installed.path());
    for (const Case& c : {Case{"a unit the new pack has", 0, 2, {0, 2}},
                          Case{"a unit the new pack lacks", 5, 9, packed}}) {
        SCOPED_TRACE(c.name);
        QDir(home).removeRecursively();
        const QString copy = ContentLocation::Refresh(installed.path(), home).folder;
        Choose(copy, c.book, c.unit);
        // The row's name as content makes the file differ from the one the previous row left, so
        // the second row is an update too.
        Write(installed.path() + "/AppPics/new.txt", c.name);  // an update
        const QString fresh =
            ContentLocation::Refresh(installed.path(), home, &ChosenUnitCarry::Carry).folder;
        EXPECT_EQ(Read(fresh + "/AppPics/new.txt"), c.name);
        EXPECT_EQ(StoredUnit(fresh), c.after);
        // Choosing a unit rewrites only the settings database, which doesn't count as a user's
        // file, so no copy is kept.
        EXPECT_TRUE(KeptCopies(home).isEmpty());
        // Carrying the unit over must leave no plain database or temporary file behind.
        EXPECT_EQ(QDir(fresh).entryList({"*.mdb", "*.tmp"}), QStringList());
    }
}

// A refresh killed inside the exchange's fallback (the old copy aside, none in its place) finds
// the old copy again with the unit chosen in it, and every rename of the fallback counted.
TEST_F(ChosenUnitRefresh, AKilledExchangeFallbackLosesNeitherCopyNorUnit) {
    const QString copy = ContentLocation::Refresh(installed.path(), home).folder;
    Choose(copy, 0, 2);
    const QString fresh = home + "/" + ContentLocation::kFreshName;
    // Builds the state by hand: the old copy with unit 2 stands aside, nothing is at `copy`, and
    // the fresh folder is half filled.
    ASSERT_TRUE(QDir().rename(copy, files::ExchangeAside(fresh)));
    Write(fresh + "/Pics/half.pet", "half a copy");
    Write(installed.path() + "/AppPics/new.txt", "an update");
    files::ForceRenameFallback(true);
    const QString again =
        ContentLocation::Refresh(installed.path(), home, &ChosenUnitCarry::Carry).folder;
    // Switched off before the checks, since the setting is not tied to this test and would reach
    // later ones.
    files::ForceRenameFallback(false);
    EXPECT_EQ(again, copy);
    EXPECT_EQ(Read(again + "/AppPics/new.txt"), "an update");
    // Book 0, unit 2 was stored only in the copy set aside, so finding it here proves that the
    // copy was recovered and not just made anew.
    EXPECT_EQ(StoredUnit(again), (std::pair<int16_t, int16_t>{0, 2}));
    EXPECT_FALSE(QFileInfo::exists(fresh));
    EXPECT_FALSE(QFileInfo::exists(files::ExchangeAside(fresh)));
    EXPECT_TRUE(KeptCopies(home).isEmpty());
}

}  // namespace
}  // namespace ws::test
