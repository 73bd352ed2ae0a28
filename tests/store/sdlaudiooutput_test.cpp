// SPDX-License-Identifier: GPL-3.0-or-later
// Runs on SDL's "disk" driver, which writes what the device plays to a file, so the tests
// hear the sound without a sound card.
#include "store/sdlaudiooutput.h"

#include "diskaudio.h"
#include "packer/wavfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <functional>

#include "store/storeerror.h"
#include "storetest.h"

namespace ws::test {
namespace {

// A WAV of `ms` milliseconds of a steady non-silent signal, in one of the formats SDL reads
// by itself (format tag 1 PCM, 3 float, 6 A-law, 7 µ-law).
QByteArray Wav(int tag, int bits, int channels, int rate, int ms) {
    // Whole frames only: 22050 Hz for 50 ms gives 1102, not 1102.5. The product has to fit an int;
    // the largest in these tests is 96000 * 12000 = 1,152,000,000.
    const int frames = rate * ms / 1000;
    QByteArray data;
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            // v stays between 0.4 and 0.6, so 16-bit samples lie between about 8000 and 12000, far
            // above the 1000 that HeardSamples() takes as silence.
            const double v = 0.5 + 0.1 * std::sin(f * 0.05);  // never near silence
            if (tag == 3) {
                const float x = static_cast<float>(v);
                data.append(reinterpret_cast<const char*>(&x), 4);
            } else if (tag == 6 || tag == 7) {
                // These two kinds ignore v and repeat one code byte, so the sound is a constant
                // level.
                data.append(static_cast<char>(tag == 6 ? 0xD5 ^ 0x70 : 0x9F));  // loud codes
            } else if (bits == 8) {
                // 8-bit WAV samples are unsigned with silence at 128, so v = 0.5 becomes 178.
                data.append(static_cast<char>(128 + static_cast<int>(v * 100)));
            } else {
                const auto x = qToLittleEndian(static_cast<qint16>(v * 20000));
                data.append(reinterpret_cast<const char*>(&x), 2);
            }
        }
    }
    return WavFile(tag, channels, rate, bits, data);
}

// Collects what is written to stderr while it lives.
class StderrCapture {
public:
    // Redirects descriptor 2 itself, so output from C libraries such as SDL and ALSA is caught
    // too. The flush comes first, so that text already waiting still goes to the old stderr.
    StderrCapture() : file_(std::tmpfile()) {
        fflush(stderr);
        saved_ = dup(2);
        dup2(fileno(file_), 2);
    }
    // Ends the capture: it puts the old stderr back and closes both the saved descriptor and the
    // file, so it can be called once per object. The flush has to come before the switch, or
    // buffered text would miss the file.
    QByteArray Take() {
        fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        QByteArray out;
        // Writing left the file position at the end, so reading has to start over from the
        // beginning.
        rewind(file_);
        char buf[512];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, file_)) > 0)
            out.append(buf, static_cast<qsizetype>(n));
        fclose(file_);
        return out;
    }

private:
    FILE* file_;
    int saved_;
};

class SdlAudioTest : public ::testing::Test {
protected:
    // Runs before the test body, so the disk driver is chosen before any SdlAudioOutput exists.
    void SetUp() override {
        output = tmp.path() + "/device.raw";
        UseDiskAudio(output);
    }
    void TearDown() override { StopDiskAudio(); }
    // Samples of the device output from `from` on that are not silence (signed 16-bit).
    qint64 HeardSamples(qint64 from) const {
        // A device that was never opened may have left no file, which counts as nothing heard.
        const QByteArray raw = QFile::exists(output) ? ReadBytes(output).mid(from) : QByteArray();
        qint64 n = 0;
        // Two bytes make a sample, and the condition leaves out a single odd byte at the end. Left
        // and right channel count separately, so one second of sound is 88200 samples.
        for (qsizetype i = 0; i + 1 < raw.size(); i += 2) {
            const auto s = qFromLittleEndian<qint16>(raw.constData() + i);
            if (std::abs(s) > 1000) ++n;
        }
        return n;
    }
    // Gives 0 while the file does not exist, so it can serve as the start offset before the first
    // sound.
    qint64 OutputSize() const { return QFileInfo(output).size(); }

    QTemporaryDir tmp;
    QString output;
};

TEST_F(SdlAudioTest, PlaysTheWavFormatsToTheirEndBeforeReturning) {
    struct Format {
        const char* name;
        QByteArray wav;
    };
    std::vector<Format> formats = {
        {"PCM 16-bit stereo 44.1 kHz", Wav(1, 16, 2, 44100, 150)},
        {"PCM 16-bit mono 22.05 kHz", Wav(1, 16, 1, 22050, 150)},
        {"PCM 8-bit mono 8 kHz", Wav(1, 8, 1, 8000, 150)},
        {"float 32-bit mono 16 kHz", Wav(3, 32, 1, 16000, 150)},
        {"A-law mono 8 kHz", Wav(6, 8, 1, 8000, 150)},
        {"mu-law mono 8 kHz", Wav(7, 8, 1, 8000, 150)},
    };
    // The ADPCM kinds come from sox, when it is there.
    if (!QStandardPaths::findExecutable("sox").isEmpty()) {
        // A square wave at half volume keeps its samples away from zero, where a sine would cross
        // it and lower the count of heard samples.
        for (const char* encoding : {"ima-adpcm", "ms-adpcm"}) {
            const QString path = tmp.path() + "/" + encoding + ".wav";
            const QString cmd =
                QString("sox -n -r 11025 -c 1 -e %1 '%2' synth 0.15 square 300 vol 0.5")
                    .arg(encoding, path);
            // If sox cannot write a kind, that kind is left out and the test goes on with the
            // rest.
            if (std::system(cmd.toLocal8Bit().constData()) == 0)
                formats.push_back({encoding, ReadBytes(path)});
        }
    }
    struct sigaction before {};
    sigaction(SIGINT, nullptr, &before);
    SdlAudioOutput audio;
    StderrCapture err;
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        const QString path = tmp.path() + "/sound.wav";
        WriteBytes(path, f.wav);
        // The output of successive sounds is read from one file, so the offset keeps earlier
        // sounds out of the count.
        const qint64 from = OutputSize();
        EXPECT_TRUE(audio.PlayFileSync(path));
        // 150 ms at the device's 44.1 kHz stereo: every frame has reached the device.
        EXPECT_GE(HeardSamples(from), qint64(0.9 * 0.150 * 44100 * 2));
    }
    EXPECT_EQ(err.Take(), QByteArray());
    struct sigaction after {};
    sigaction(SIGINT, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);  // SDL left the signals to the program
}

TEST_F(SdlAudioTest, WhatCannotBePlayedPlaysNothingAndSaysNothing) {
    const QByteArray good = Wav(1, 16, 1, 22050, 100);
    // The spoiled files come from a sound that would play, apart from the first two. Bytes 20 and
    // 21 of the header hold the format tag; the cut after 20 bytes ends just before it.
    const std::pair<const char*, QByteArray> cases[] = {
        {"not a WAV", QByteArray(3000, 'x')},
        {"empty", {}},
        {"scrambled", Scrambled(good)},
        {"cut inside the header", good.left(20)},
        {"unknown format tag", QByteArray(good).replace(20, 2, QByteArray("\x55\x00", 2))},
    };
    SdlAudioOutput audio;
    StderrCapture err;
    EXPECT_FALSE(audio.PlayFileSync(tmp.path() + "/missing.wav"));
    for (const auto& [name, bytes] : cases) {
        const QString path = tmp.path() + "/bad.wav";
        WriteBytes(path, bytes);
        const qint64 from = OutputSize();
        EXPECT_FALSE(audio.PlayFileSync(path)) << name;
        EXPECT_EQ(HeardSamples(from), 0) << name;
    }
    EXPECT_EQ(err.Take(), QByteArray());
}

struct SizeCase {
    const char* name;
    QByteArray wav;
    bool plays;
};

// GoogleTest finds this by its name and the namespace of SizeCase. Without it, a failure would
// print the raw bytes of the struct instead of the case name.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class SoundSizes : public SdlAudioTest, public ::testing::WithParamInterface<SizeCase> {};

// Two limits are tested. The 31-second sound holds just 248,000 bytes of samples, so its file size
// is not the reason for refusing it, while the 9.2 MB sound lasts only 12 seconds. A refusal is a
// plain false with nothing heard.
TEST_P(SoundSizes, ASoundTooBigForMemoryIsRefusedAsAMissingOne) {
    const SizeCase& c = GetParam();
    // Set before the audio object exists, and removed below so that later tests run at the usual
    // pace.
    setenv("SDL_DISKAUDIODELAY", "0", 1);  // the device takes the sound as fast as it can
    const QString path = tmp.path() + "/sound.wav";
    WriteBytes(path, c.wav);
    SdlAudioOutput audio;
    const qint64 from = OutputSize();
    // An EXPECT and not an ASSERT, because returning here would skip the unsetenv.
    EXPECT_EQ(audio.PlayFileSync(path), c.plays);
    const qint64 heard = HeardSamples(from);
    unsetenv("SDL_DISKAUDIODELAY");
    // For 29 seconds this asks for 2,302,020 samples, nine tenths of the full 2,557,800.
    if (c.plays) EXPECT_GE(heard, qint64(0.9 * 29 * 44100 * 2));
    else EXPECT_EQ(heard, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Player, SoundSizes,
    ::testing::Values(SizeCase{"TwentyNineSecondsPlay", Wav(1, 8, 1, 8000, 29000), true},
                      SizeCase{"ThirtyOneSecondsAreRefused", Wav(1, 8, 1, 8000, 31000), false},
                      // 12 s of 96 kHz stereo float: 9.2 MB, refused before it is read.
                      SizeCase{"NineMegabytesAreRefused", Wav(3, 32, 2, 96000, 12000), false}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// Stands in for the window's wait: the program starts closing after `closeAfterMs`.
class ClosingWait : public PlaybackWait {
public:
    explicit ClosingWait(uint32_t closeAfterMs) : closeAfterMs_(closeAfterMs) {}
    // Depends on the time handed to Wait(), not on a clock. waitedMs does not go down, so once the
    // program is closing it stays so.
    bool Closing() const override { return waitedMs >= closeAfterMs_; }
    // Really sleeps, since the device plays in real time; usleep takes microseconds. The time is
    // counted before `during` runs, so a sound asked for in there already sees the new state of
    // Closing().
    void Wait(uint32_t ms, bool longSound) override {
        usleep(ms * 1000);
        waitedMs += ms;
        // Both kinds are remembered, so a test can check that one was used and the other was not.
        anyLong = anyLong || longSound;
        anyShort = anyShort || !longSound;
        if (during) during();
    }
    uint32_t waitedMs = 0;
    bool anyLong = false, anyShort = false;
    std::function<void()> during;

private:
    uint32_t closeAfterMs_;
};

TEST_F(SdlAudioTest, ALongSoundEndsWhenTheProgramClosesAndNoOtherStarts) {
    const QString longPath = tmp.path() + "/long.wav", shortPath = tmp.path() + "/short.wav";
    WriteBytes(longPath, Wav(1, 16, 1, 22050, 10000));
    WriteBytes(shortPath, Wav(1, 16, 1, 22050, 300));
    SdlAudioOutput audio;
    // Closing begins after 400 ms of waiting, early in a sound of 10 seconds.
    ClosingWait wait(400);
    audio.SetWait(&wait);
    bool nestedPlayed = false;
    // Called from inside the wait of the long sound, so PlayFileSync is entered a second time
    // while the first call is still running. Once a nested sound has played, the result stays true
    // and no further one is asked for.
    wait.during = [&] { nestedPlayed = nestedPlayed || audio.PlayFileSync(shortPath); };
    const qint64 from = OutputSize();
    QElapsedTimer clock;
    clock.start();
    // A sound cut short by the close still counts as played. The limit of 3000 ms below shows that
    // the call did not wait for the end.
    EXPECT_TRUE(audio.PlayFileSync(longPath));
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_TRUE(wait.anyLong);
    EXPECT_FALSE(wait.anyShort);
    EXPECT_FALSE(nestedPlayed) << "a sound asked for during another one";
    // At most 264,600 samples, where the whole sound would give 882,000.
    EXPECT_LT(HeardSamples(from), qint64(3.0 * 44100 * 2));
    // No other sound is running now. The refusal comes from Closing(), which is still true.
    EXPECT_FALSE(audio.PlayFileSync(shortPath)) << "a sound after the close began";
}

TEST_F(SdlAudioTest, AShortSoundPlaysWholeAndHoldsTheWindowAsASleepWould) {
    const QString path = tmp.path() + "/short.wav";
    WriteBytes(path, Wav(1, 16, 1, 22050, 400));
    SdlAudioOutput audio;
    // 60 seconds is far longer than the sound, so closing cannot cut it.
    ClosingWait wait(60000);
    audio.SetWait(&wait);
    const qint64 from = OutputSize();
    EXPECT_TRUE(audio.PlayFileSync(path));
    // A sound of 400 ms waits as a short one, the 10-second sound above as a long one. Where the
    // border lies between them is not fixed by these tests.
    EXPECT_TRUE(wait.anyShort);
    EXPECT_FALSE(wait.anyLong);
    // Nine tenths of 0.4 seconds, or 31,752 samples, have to be in the file when the call returns.
    EXPECT_GE(HeardSamples(from), qint64(0.9 * 0.4 * 44100 * 2));
}

TEST_F(SdlAudioTest, WithoutAnAudioDeviceNothingPlaysAndNothingIsPrinted) {
    const QString path = tmp.path() + "/sound.wav";
    WriteBytes(path, Wav(1, 16, 1, 22050, 50));
    // Names a driver SDL does not have, so opening the device fails. It has to be set before the
    // audio object below is used.
    setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
    StderrCapture err;
    {
        SdlAudioOutput audio;
        EXPECT_FALSE(audio.PlayFileSync(path));
        // The second try must fail as quietly as the first, with no error thrown.
        EXPECT_FALSE(audio.PlayFileSync(path));
    }
    // ALSA on a machine without a sound card reports on stderr unless silenced; with a card
    // the sound simply plays.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    {
        SdlAudioOutput audio;
        // The result is left unchecked because it depends on whether the machine has a sound card.
        // What counts is that nothing reaches stderr.
        audio.PlayFileSync(path);
    }
    EXPECT_EQ(err.Take(), QByteArray());
}

TEST_F(SdlAudioTest, AMissingSoundLibraryIsAnErrorAtTheFirstSound) {
    const QString path = tmp.path() + "/sound.wav";
    WriteBytes(path, Wav(1, 16, 1, 22050, 50));
    SdlAudioOutput audio("libwordstudy-no-such-sdl.so.0");  // nothing is loaded yet
    EXPECT_FALSE(audio.PlayFileSync(tmp.path() + "/missing.wav")) << "no sound, no library";
    // The second attempt shows that a failed load is not taken for a loaded library: the error
    // comes again, and it names the library both times.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            audio.PlayFileSync(path);
            ADD_FAILURE() << "played without a library";
        } catch (const StoreError& e) {
            EXPECT_TRUE(e.message().contains("libwordstudy-no-such-sdl.so.0")) << e.what();
        }
    }
}

}  // namespace
}  // namespace ws::test
