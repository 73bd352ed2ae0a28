// SPDX-License-Identifier: GPL-3.0-or-later
// The word store over files made by the packer: the sample pack and databases written
// for one test, read through mdbtools.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "fakes.h"
#include "packer/worddatabases.h"
#include "store/appfolder.h"
#include "store/appsettings.h"
#include "store/mdbtablereader.h"
#include "store/mdu_mycrypto.h"
#include "store/moduledb2.h"
#include "store/moduleplaysound.h"
#include "store/storeerror.h"
#include "storerig.h"
#include "storetest.h"
#include "tempcontent.h"

namespace ws::test {
namespace {

// Takes the text as stored, with its spaces, so comparisons also show whether loading trimmed it.
QStringList English(const std::vector<WordRecord>& list) {
    QStringList out;
    for (const WordRecord& w : list) out << w.English;
    return out;
}

TEST(SamplePack, OpensTheStoredUnitAndLeavesThePackByteForByte) {
    // The sample pack is optional. Without it the test is reported as skipped, not failed.
    if (!QFile::exists(SampleContentDir() + "/wordstudy.ini"))
        GTEST_SKIP() << "no sample pack at " << SampleContentDir().toStdString();
    TempContent content;
    // Taken before the store is opened, so the comparison at the end covers opening the databases
    // as well as playing a word.
    const auto before = content.Snapshot();
    OpenedStore store(content.path());
    ModuleDB2& db = store.db;

    db.OpenWordStore();
    EXPECT_EQ(db.CurrentBook, 1);
    EXPECT_EQ(db.CurrentUnit, 1);
    // An ASSERT, because front() on an empty list would be undefined.
    ASSERT_GT(db.UnitWordCount(), 0);
    EXPECT_GT(db.SectionWordCount(), 0);
    for (const WordRecord& w : db.SectionWords) EXPECT_EQ(w.Section, 1);
    EXPECT_FALSE(db.UnitWords.front().Chinese.isEmpty());

    QByteArray heard;
    // The head is read inside the callback, while the file is plain. If no sound plays, `heard`
    // stays empty and the check for "RIFF" fails.
    store.audio.onPlay = [&](const QString& path) { heard = ReadBytes(path).left(4); };
    store.sound.PlayWordSound(db.SectionWords.front().English);
    EXPECT_EQ(heard, "RIFF");
    EXPECT_EQ(content.Snapshot(), before);
}

// The password set here is the one Pack() writes into both databases. The folder starts without
// them, so a test calls Pack() before it uses db.
class PackedDatabases : public ::testing::Test {
protected:
    PackedDatabases() {
        settings.WordDatabaseName = "ljyword";
        settings.DatabasePassword = "sesame";
        QDir().mkpath(root);
    }
    // Writes both databases and stores them scrambled, as a content folder holds them.
    void Pack(const std::vector<WordEntry>& words, int16_t book, int16_t unit) {
        // The order matters: both databases are written plain as .mdb, then scrambled in place,
        // and renamed to .dae last. A file under the .dae name is therefore already scrambled.
        WriteWordDatabase(root + "/ljyword.mdb", words, "sesame");
        WriteSettingsDatabase(root + "/daradiraz.mdb", book, unit, "sesame");
        for (const char* name : {"ljyword", "daradiraz"}) {
            mdu_MyCrypto::ScrambleFile(root + "/" + name + ".mdb");
            QFile::rename(root + "/" + name + ".mdb", root + "/" + name + ".dae");
        }
    }

    QTemporaryDir tmp;
    QString root = tmp.path() + "/app";
    AppFolder folder{root};
    AppSettings settings;
    mdu_MyCrypto crypto{folder};
    MdbTableReader reader;
    FakePrompter prompter;
    FakeTimeline timeline;
    ModuleDB2 db{folder, crypto, settings, reader, prompter, timeline};
};

TEST_F(PackedDatabases, LoadsExactlyTheStoredUnitInTableOrder) {
    // The numbers in a row are book, unit, section and composition. The other rows are near misses
    // for book 1, unit 2: the same unit in book 2, unit 1, and unit 12, which a comparison by text
    // might confuse with 2. "pear" of section 2 comes first, so sorting by section would be
    // noticed.
    Pack({{1, 2, 2, 0, "pear", "梨"},
          {1, 1, 1, 0, "apple", "苹果"},
          {1, 2, 1, 0, " red apple ", " 红苹果 "},
          {2, 2, 1, 0, "car", "汽车"},
          {1, 2, 3, 4, "How are you?", "你好吗？"},
          {1, 12, 1, 0, "bus", "公共汽车"},
          {1, 2, 1, 0, "ice-cream", "冰淇淋"}},
         1, 2);
    const QStringList atRest = FilesBelow(root);
    db.OpenWordStore();
    EXPECT_EQ(English(db.UnitWords),
              (QStringList{"pear", " red apple ", "How are you?", "ice-cream"}));
    EXPECT_EQ(db.UnitWords[1].Chinese, " 红苹果 ");
    EXPECT_EQ(db.UnitWords[2].Composition, 4);
    EXPECT_EQ(db.UnitWords[2].Section, 3);
    EXPECT_EQ(English(db.SectionWords), (QStringList{" red apple ", "ice-cream"}));
    EXPECT_EQ(FilesBelow(root), atRest);
}

TEST_F(PackedDatabases, AStoredUnitWithoutWordsEndsAfterItsMessage) {
    // The stored position is book 3, unit 1, while the one word belongs to book 1, so the query
    // runs but finds no rows.
    Pack({{1, 1, 1, 0, "apple", "苹果"}}, 3, 1);
    const QStringList atRest = FilesBelow(root);
    EXPECT_THROW(db.OpenWordStore(), UnitWithoutWords);
    EXPECT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(FilesBelow(root), atRest);
}

TEST_F(PackedDatabases, AWrongPasswordIsRefusedBeforeATableIsRead) {
    Pack({{1, 1, 1, 0, "apple", "苹果"}}, 1, 1);
    // This differs from the real password in its capital letter alone, so the comparison has to
    // respect case.
    settings.DatabasePassword = "Sesame";
    const QByteArray scrambled = ReadBytes(root + "/daradiraz.dae");
    try {
        db.OpenWordStore();
        ADD_FAILURE() << "no error";
    } catch (const StoreError& e) {
        EXPECT_TRUE(e.message().contains("Not a valid password")) << e.what();
        // The settings database is opened first, so the refusal names it and not the word
        // database. The message gives the plain name, although that file is gone again by the time
        // the error arrives here.
        EXPECT_TRUE(e.message().contains("daradiraz.mdb")) << e.what();
    }
    EXPECT_EQ(ReadBytes(root + "/daradiraz.dae"), scrambled);
    // The plain copy has to disappear on the error path too, not just after a successful read.
    EXPECT_FALSE(QFile::exists(root + "/daradiraz.mdb"));
}

}  // namespace
}  // namespace ws::test
