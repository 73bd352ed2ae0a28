// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up sweep: what an earlier run left plain goes back to its scrambled form, and a
// run killed at any change on disk during a word load leaves, after the next start and an
// ordinary close, the pack byte for byte as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <functional>

#include "fakes.h"
#include "store/appfolder.h"
#include "store/appsettings.h"
#include "store/contentsweep.h"
#include "store/mdbtablereader.h"
#include "store/mdu_mycrypto.h"
#include "store/moduledb2.h"
#include "store/moduleplaysound.h"
#include "storerig.h"
#include "storetest.h"
#include "tempcontent.h"

namespace ws::test {
namespace {

class Sweep : public ::testing::Test {
protected:
    Sweep() {
        for (const char* sub : {"Pics", "voice", "appvoice", "AppPics"})
            QDir().mkpath(root + "/" + sub);
    }
    void Put(const QString& rel, const QByteArray& bytes) { WriteBytes(root + "/" + rel, bytes); }
    QMap<QString, QByteArray> Files() const { return FileTree(root); }

    QTemporaryDir tmp;
    QString root = tmp.path() + "/app";
    AppFolder folder{root};
    mdu_MyCrypto crypto{folder};
};

TEST_F(Sweep, PutsEveryPlainLeftoverBackAndRemovesStaleTemporaryFiles) {
    const QByteArray jpg = PlainJpeg(6000), wav = PlainWav(6000), jet = PlainJet(3 * 4096);
    const QByteArray older = PlainJpeg(7000);
    // Left plain by a killed run, in either form (killed between rename and transform).
    Put("Pics/cat.jpg", jpg);
    Put("Pics/Dog.JPG", Scrambled(jpg));
    Put("Pics/ice cream.jpg", jpg);
    Put("Pics/ice cream.pet", Scrambled(older));  // the plain leftover wins, as in a conversion
    Put("voice/cat.wav", wav);
    Put("daradiraz.mdb", jet);
    Put("words.mdb", Scrambled(jet));
    // Stale temporary files of an interrupted write.
    Put("daradiraz.dae.Xy12Z9.tmp", jet);
    Put("daradiraz.tmp.tmp", "x");
    Put("Pics/.wordstudy.123456.tmp", jpg);
    // Never touched.
    Put("Pics/ljy.jpg", jpg);
    Put("AppPics/Background1.jpg", jpg);
    Put("appvoice/Notify0.wav", wav);
    Put("other.mdb", jet);
    Put("notes.tmp", "keep");
    Put("daradiraz.dae", Scrambled(jet));
    QDir().mkpath(root + "/daradiraz.folder.tmp");

    EXPECT_EQ(ContentSweep::Run(folder, crypto, "words"), 9);
    EXPECT_EQ(Files(), (QMap<QString, QByteArray>{
                           {"Pics/cat.pet", Scrambled(jpg)},
                           {"Pics/Dog.pet", Scrambled(jpg)},
                           {"Pics/ice cream.pet", Scrambled(jpg)},
                           {"voice/cat.abw", Scrambled(wav)},
                           {"daradiraz.dae", Scrambled(jet)},
                           {"words.dae", Scrambled(jet)},
                           {"Pics/ljy.jpg", jpg},
                           {"AppPics/Background1.jpg", jpg},
                           {"appvoice/Notify0.wav", wav},
                           {"other.mdb", jet},
                           {"notes.tmp", "keep"},
                       }));
    EXPECT_TRUE(QFileInfo(root + "/daradiraz.folder.tmp").isDir());
    EXPECT_TRUE(crypto.PlainNow().isEmpty());
}

TEST_F(Sweep, ChangesNothingInACleanFolder) {
    Put("Pics/cat.pet", Scrambled(PlainJpeg(5000)));
    Put("Pics/ljy.jpg", PlainJpeg(5000));
    Put("voice/cat.abw", Scrambled(PlainWav(5000)));
    Put("daradiraz.dae", Scrambled(PlainJet(3 * 4096)));
    Put("AppPics/Background1.jpg", PlainJpeg(5000));
    const auto before = Files();
    int changes = 0;
    mdu_MyCrypto::SetFileOperationHook([&](const char*, const QString&) { ++changes; });
    EXPECT_EQ(ContentSweep::Run(folder, crypto, "words"), 0);
    mdu_MyCrypto::SetFileOperationHook({});
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Files(), before);
    // No word folders at all is a clean folder too.
    QDir(root + "/Pics").removeRecursively();
    QDir(root + "/voice").removeRecursively();
    EXPECT_EQ(ContentSweep::Run(folder, crypto, "words"), 0);
}

// One start of the program as the store sees it, over the sample pack with the real reader.
struct Start : OpenedStore {
    explicit Start(const QString& root) : OpenedStore(root) {}
    void Open() {
        ContentSweep::Run(folder, crypto, settings.WordDatabaseName);
        db.OpenWordStore();
    }
    // What the reader does to show a word: both pictures plain while they are put on screen,
    // scrambled again (the default picture stays plain), then the word spoken.
    void ShowWord(const QString& current, const QString& previous) {
        crypto.PictureToPlain(current);
        crypto.PictureToPlain(previous);
        if (current != "ljy") crypto.PictureToScrambled(current);
        if (previous != "ljy") crypto.PictureToScrambled(previous);
        sound.PlayWordSound(current);
    }
    QString Word(int i) const { return db.SectionWords.at(static_cast<size_t>(i)).English.trimmed(); }
};

TEST(StartAfterAKill, EveryFileIsScrambledAgainByteForByte) {
    if (!QFile::exists(SampleContentDir() + "/wordstudy.ini"))
        GTEST_SKIP() << "no sample pack at " << SampleContentDir().toStdString();
    TempContent content;
    const auto original = content.Snapshot();
    // The killed run opens the store and shows the second and third word: none of their
    // files is shown again by the next start, which shows the first word only.
    const auto killedRun = [&](Start& s) {
        s.Open();
        s.ShowWord(s.Word(1), s.Word(0));
        s.ShowWord(s.Word(2), s.Word(1));
    };
    int changes = 0;
    {
        Start s(content.path());
        mdu_MyCrypto::SetFileOperationHook([&](const char*, const QString&) { ++changes; });
        killedRun(s);
        mdu_MyCrypto::SetFileOperationHook({});
        s.crypto.ScrambleAllLeftPlain();
        ASSERT_EQ(content.Snapshot(), original);
    }
    ASSERT_GE(changes, 20);  // two databases, four pictures and two sounds, there and back

    for (int killAt = 0; killAt < changes; ++killAt) {
        SCOPED_TRACE("killed before change " + std::to_string(killAt));
        const int status = RunInChild([&] {
            Start s(content.path());
            int seen = 0;
            mdu_MyCrypto::SetFileOperationHook([&](const char*, const QString&) {
                if (seen++ == killAt) _exit(42);
            });
            killedRun(s);
            return 0;
        });
        ASSERT_EQ(status, 42);

        Start next(content.path());
        ContentSweep::Run(next.folder, next.crypto, next.settings.WordDatabaseName);
        for (const QString& f : FilesBelow(content.path())) {
            const bool plain = f.endsWith(".mdb") || f.endsWith(".wav") ||
                               (f.startsWith("Pics/") && f.endsWith(".jpg") && f != "Pics/ljy.jpg");
            EXPECT_FALSE(plain && !f.startsWith("App") && !f.startsWith("appvoice/"))
                << "left plain by the sweep: " << f.toStdString();
        }
        next.db.OpenWordStore();
        next.ShowWord(next.Word(0), "ljy");
        next.crypto.ScrambleAllLeftPlain();  // the ordinary close
        EXPECT_EQ(content.Snapshot(), original);
    }
}

}  // namespace
}  // namespace ws::test
