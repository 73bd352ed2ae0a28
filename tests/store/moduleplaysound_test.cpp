// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/moduleplaysound.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include "fakes.h"
#include "store/appfolder.h"
#include "store/mdu_mycrypto.h"
#include "storetest.h"

namespace ws::test {
namespace {

// The folder is scrambled again once a word has played, so a test cannot look at the file
// afterwards. The onPlay hook therefore notes, at the moment of playing, the fake time and the
// first four bytes of the file.
class PlaySoundTest : public ::testing::Test {
protected:
    PlaySoundTest() {
        QDir().mkpath(root + "/voice");
        QDir().mkpath(root + "/AppVoice");
        audio.onPlay = [this](const QString& path) {
            playedAt.push_back(timeline.now);
            // A path that does not exist adds an empty entry, which differs from "RIFF" and fails
            // the test.
            heads << (QFile::exists(path) ? ReadBytes(path).left(4) : QByteArray());
        };
    }
    QMap<QString, QByteArray> Files() const { return FileTree(root); }

    QTemporaryDir tmp;
    QString root = tmp.path() + "/app";
    AppFolder folder{root};
    mdu_MyCrypto crypto{folder};
    FakeAudio audio;
    FakeTimeline timeline;
    ModulePlaySound sound{folder, crypto, audio, timeline};
    std::vector<uint64_t> playedAt;
    QList<QByteArray> heads;
};

TEST_F(PlaySoundTest, PlayWordSoundPlaysThePlainFileAndLeavesOnlyTheScrambledOne) {
    const QByteArray wav = PlainWav(6000);
    struct Case {
        const char* name;
        QMap<QString, QByteArray> before;
        QString word;
        QStringList played;  // relative to the folder
    };
    // Seen from the voice folder, "../voice/pear" leads back to the stored pear sound. If the word
    // were used as a path, that sound would play, so an empty played list shows that it was turned
    // down.
    const Case cases[] = {
        {"stored scrambled", {{"voice/apple.abw", Scrambled(wav)}}, "apple", {"voice/apple.wav"}},
        {"spaces around the word",
         {{"voice/apple.abw", Scrambled(wav)}},
         "  apple ",
         {"voice/apple.wav"}},
        {"left plain by an interrupted run",
         {{"voice/apple.wav", wav}},
         "apple",
         {"voice/apple.wav"}},
        {"a word without a sound", {{"voice/pear.abw", Scrambled(wav)}}, "apple", {}},
        {"a word that is no file name", {{"voice/pear.abw", Scrambled(wav)}}, "../voice/pear", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is made anew, so files from the case before cannot be played or show up in
        // the comparison.
        QDir(root + "/voice").removeRecursively();
        QDir().mkpath(root + "/voice");
        for (auto it = c.before.begin(); it != c.before.end(); ++it)
            WriteBytes(root + "/" + it.key(), it.value());
        audio.played.clear();
        heads.clear();
        timeline.sleeps.clear();

        sound.PlayWordSound(c.word);

        QStringList played;
        for (const QString& p : audio.played) played << QDir(root).relativeFilePath(p);
        EXPECT_EQ(played, c.played);
        for (const QByteArray& h : heads) EXPECT_EQ(h, "RIFF");  // plain while it plays
        // The wait of 10 comes once in every case, also when there is no sound to play.
        EXPECT_EQ(timeline.sleeps, std::vector<int>{10});
        QMap<QString, QByteArray> after = c.before;
        // A sound that lay plain must end scrambled under .abw. In the other cases the folder has
        // to look as it did before the call.
        if (after.contains("voice/apple.wav")) after = {{"voice/apple.abw", Scrambled(wav)}};
        EXPECT_EQ(Files(), after);
        EXPECT_TRUE(crypto.PlainNow().isEmpty());
    }
}

TEST_F(PlaySoundTest, PlayWaveFileReportsWhetherASoundPlayed) {
    WriteBytes(root + "/voice/apple.wav", PlainWav(100));
    // The spaces are trimmed before the file is looked up. True needs both an existing file and a
    // device that reports success; the calls below take away one of these at a time.
    EXPECT_TRUE(sound.PlayWaveFile(" apple "));
    EXPECT_FALSE(sound.PlayWaveFile("pear"));
    EXPECT_EQ(audio.played.size(), 1u);  // no file, no playback
    audio.result = false;                // a file the device cannot play
    EXPECT_FALSE(sound.PlayWaveFile("apple"));
}

TEST_F(PlaySoundTest, PlayAppSoundPlaysTheKindsFileThenWaitsHalfASecond) {
    for (const char* f : {"SuccessWav1.wav", "FailWav0.wav", "Notify0.wav"})
        WriteBytes(root + "/AppVoice/" + f, PlainWav(100));
    // The three named kinds have their own files. Other numbers, below and above them, fall back
    // to the Notify sound instead of failing.
    const std::pair<int16_t, const char*> cases[] = {
        {ModulePlaySound::SuccessWav, "SuccessWav1.wav"},
        {ModulePlaySound::FailWav, "FailWav0.wav"},
        {ModulePlaySound::Notify, "Notify0.wav"},
        {7, "Notify0.wav"},
        {0, "Notify0.wav"},
        {-1, "Notify0.wav"}};
    for (const auto& [kind, file] : cases) {
        SCOPED_TRACE(kind);
        audio.played.clear();
        playedAt.clear();
        timeline.sleeps.clear();
        sound.PlayAppSound(kind);
        // The list was cleared for this kind, so this means exactly one sound, and it makes the
        // index in the next line valid.
        ASSERT_EQ(audio.played.size(), 1u);
        EXPECT_EQ(audio.played[0], root + "/AppVoice/" + file);
        EXPECT_EQ(timeline.sleeps, std::vector<int>{500});
        // The fake clock moves on with the wait. A sound started at time t leaves it at t + 500;
        // waiting before the sound would give a difference of 0.
        EXPECT_EQ(timeline.now - playedAt[0], 500u);  // the wait follows the sound
    }
    QFile::remove(root + "/AppVoice/Notify0.wav");
    timeline.sleeps.clear();
    sound.PlayAppSound(3);  // missing: nothing is heard, the wait still follows
    EXPECT_EQ(timeline.sleeps, std::vector<int>{500});
}

}  // namespace
}  // namespace ws::test
