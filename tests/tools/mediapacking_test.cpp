// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's media as they come: every picture and sound input packed by `wordpack build`,
// then read back the way the program reads it (the store turns the file plain, the reader's
// picture box loads it, SDL plays it on its disk driver).
#include "media_helpers.h"
#include "packer_helpers.h"

#include "packer/contentpacker.h"
#include "packer/pictureconverter.h"

#include "storerig.h"

#include "store/appfolder.h"
#include "store/mdu_mycrypto.h"
#include "store/sdlaudiooutput.h"
#include "study/picturebox.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QtEndian>
#include <QTemporaryDir>

#include "diskaudio.h"
#include "filebytes.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdlib>

namespace ws::test {
namespace {

// Packs pictures and sounds of many formats and checks what a learner would see and hear, not just
// that files exist. A fixture prepares a source folder, packs a list of words in one go and gives
// access to the results: pictures through the reader's own picture box, files by unscrambling a
// copy. The sound fixture adds a disk audio device, whose raw file shows what was played. Most
// tests put media into the source folder first, then pack, then compare sizes, colours, lengths
// and peaks within tolerances, because conversion is not exact.
QByteArray Bytes(const QString& path) { return ReadBytesOrEmpty(path); }

void Put(const QString& path, const QByteArray& data) { WriteBytes(path, data); }

// Encodes in memory at quality 90 and returns the bytes, so that a test can cut them short or
// compare them with the packed file. A failed write is reported with EXPECT, since ASSERT cannot
// be used in a function that returns a value.
QByteArray Encode(const QImage& image, const char* format, bool progressive = false) {
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, format);
    w.setQuality(90);
    w.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(w.write(image)) << format << ": " << w.errorString().toStdString();
    return out;
}

// Left half `left`, right half `right`: where the halves land shows scaling, cropping and turns.
QImage Halves(int w, int h, QColor left, QColor right, QImage::Format format = QImage::Format_RGB32) {
    QImage image(w, h, format);
    // The whole image gets the right colour first and the left half is painted over it. The
    // painter is a temporary that ends with its statement, so the image is finished before it is
    // returned.
    image.fill(right);
    QPainter(&image).fillRect(0, 0, w / 2, h, left);
    return image;
}

// Compares each colour channel on its own, because JPEG coding shifts colours slightly. With the
// default of 24, a red of 200 still passes for 220, but 195 does not.
bool Near(QColor a, QColor b, int tolerance = 24) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Holds one source and one output folder per test. Media must be in the source folder before Pack
// is called, and the reading methods look at the output of the latest Pack.
class MediaPacking : public ::testing::Test {
protected:
    void SetUp() override {
        src_ = dir_.path() + "/src";
        out_ = dir_.path() + "/out";
        MakeTeacherSource(src_);
    }
    // Writes a new word list with all words in book 1, unit 1, section 1, and empties the output
    // folder, which the packer would otherwise refuse. With default options, words without a
    // usable recording are spoken.
    PackResult Pack(const QStringList& words, PackOptions options = {}) {
        std::vector<WordEntry> list;
        for (const QString& w : words) list.push_back({1, 1, 1, 0, w, "x"});
        Put(src_ + "/words.tsv", WordsTsv(list));
        QDir(out_).removeRecursively();
        return ContentPacker(QString()).Build(src_, out_, options);
    }
    // What the reader's picture box shows for `word`; null when the word has no picture of its own.
    QImage Shown(const QString& word) {
        return ShownPicture(out_, word);
    }
    // Copies the packed file before unscrambling it, so the pack itself stays scrambled for later
    // steps. The copy's name is reused, and the old one is removed because QFile::copy does not
    // overwrite.
    QByteArray PlainFile(const QString& relative) {
        const QString copy = dir_.path() + "/plain";
        QFile::remove(copy);
        QFile::copy(out_ + "/" + relative, copy);
        mdu_MyCrypto::ScrambleFile(copy);
        return Bytes(copy);
    }
    QTemporaryDir dir_;
    QString src_, out_;
};

// The picture box is 400 x 260. All cases are packed together in one build and then looked at one
// by one, which also lets the totals at the end be checked against the table.
TEST_F(MediaPacking, PicturesOfEveryKindAreFittedToThePictureBox) {
    const QColor red(220, 30, 30), blue(30, 30, 220), green(30, 200, 30);
    const QByteArray exact = Encode(Halves(400, 260, red, blue), "jpeg");
    QByteArray truncated = Encode(Halves(400, 300, red, blue), "jpeg");
    // Leaves the first two thirds of the file. The header survives, so the picture can still be
    // decoded in part; the case expects a warning and a usable picture, not a missing one.
    truncated.chop(truncated.size() / 3);
    struct Case {
        const char* what;
        QString word;
        std::vector<std::pair<QString, QByteArray>> files;
        // An invalid colour, the default of QColor, marks a word that must end up without a
        // picture of its own.
        QColor left, right;  // what the box shows at a quarter and three quarters of its width
        QString warning;     // contained in a warning, when not empty
        // A picture that already meets the box's needs is taken over byte for byte. Progressive
        // coding alone rules that out, as the case with the same size shows.
        bool copied = false;
    };
    // The colours are chosen so that a wrong crop or turn shows. The photo is stored as 400 x 260
    // after a turn to the left, and its orientation tag turns it right again, to 260 x 400 with
    // red on the left; a packer that ignored the tag would put the colour border across the
    // picture.
    const std::vector<Case> cases = {
        {"PNG with transparency, wider than the box: cropped at the sides",
         "png", {{"png.PNG", Encode(Halves(1040, 260, red, blue, QImage::Format_ARGB32), "png")}}, red, blue},
        {"WebP", "webp", {{"webp.webp", Encode(Halves(800, 520, red, blue), "webp")}}, red, blue},
        {"BMP", "bmp", {{"bmp.bmp", Encode(Halves(800, 520, green, blue), "bmp")}}, green, blue},
        {"TIFF", "tiff", {{"tiff.tif", Encode(Halves(800, 520, red, green), "tiff")}}, red, green},
        {"a photo turned by its EXIF orientation (6: turn right)", "photo",
         {{"photo.jpg", JpegWithOrientation(QImage(Halves(260, 400, red, blue)).transformed(QTransform().rotate(-90)), 6)}},
         red, blue},
        {"a huge photo", "huge", {{"huge.jpeg", Encode(Halves(6000, 4000, green, red), "jpeg")}}, green, red},
        {"a tiny picture", "tiny", {{"tiny.png", Encode(Halves(40, 26, blue, red), "png")}}, blue, red},
        {"a baseline 400 x 260 JPEG", "exact", {{"exact.jpg", exact}}, red, blue, "", true},
        {"a progressive 400 x 260 JPEG", "progressive",
         {{"progressive.jpg", Encode(Halves(400, 260, red, blue), "jpeg", true)}}, red, blue},
        {"two candidates: the JPEG wins", "cat",
         {{"cat.png", Encode(Halves(400, 260, green, green), "png")}, {"cat.jpg", exact}}, red, blue,
         "two or more pictures for \"cat\": cat.jpg and cat.png; cat.jpg is used", true},
        {"a name Windows cannot hold", "How are you?", {{"How are you.png", Encode(Halves(400, 260, red, blue), "png")}},
         red, blue},
        {"a truncated JPEG", "cut", {{"cut.jpg", truncated}}, red, blue, "cut.jpg is cut short"},
        {"not a picture", "broken", {{"broken.png", QByteArray("\x89PNG\r\n\x1a\n garbage")}}, {}, {},
         "broken.png is not a picture this packer can read; the word gets the default picture"},
    };
    QStringList words;
    for (const Case& c : cases) {
        words << c.word;
        for (const auto& [name, bytes] : c.files) Put(src_ + "/" + name, bytes);
    }
    // Qt writes no GIF; ImageMagick makes an animated one, whose first frame is the picture.
    const bool gif = HaveTool("convert") &&
                     RunTool("convert", {"-size", "400x260", "xc:#dc1e1e", "xc:#1e1edc", src_ + "/gif.gif"}).exitCode == 0;
    // The word is packed only when the tool is there and made the file, so the total of converted
    // pictures below depends on the same flag.
    if (gif) words << "gif";
    PackOptions options;
    options.speakMissing = false;
    // Cover fills the box and cuts off what sticks out. The 1040 x 260 picture keeps its middle
    // 400 columns, 320 to 720, so its colour border at 520 lands at 200, halfway between the two
    // points sampled.
    options.fit = PictureConverter::Fit::Cover;
    const PackResult r = Pack(words, options);
    ASSERT_TRUE(r.ok()) << r.errors.join('\n').toStdString();
    if (gif) {
        const QImage first = Shown("gif");
        ASSERT_EQ(first.size(), QSize(400, 260));
        // The first frame is red and the second blue, so red at both points shows that the first
        // frame was taken.
        EXPECT_TRUE(Near(first.pixelColor(100, 130), red) && Near(first.pixelColor(300, 130), red));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage shown = Shown(c.word);
        if (!c.warning.isEmpty())
            EXPECT_FALSE(r.warnings.filter(c.warning).isEmpty()) << r.warnings.join('\n').toStdString();
        if (!c.left.isValid()) {
            EXPECT_TRUE(shown.isNull());
            continue;
        }
        ASSERT_EQ(shown.size(), QSize(400, 260));
        EXPECT_TRUE(Near(shown.pixelColor(100, 130), c.left)) << shown.pixelColor(100, 130).name().toStdString();
        EXPECT_TRUE(Near(shown.pixelColor(300, 130), c.right)) << shown.pixelColor(300, 130).name().toStdString();
        // The pack keeps the word's own spelling in the file name, including the question mark of
        // How are you?, although the teacher's file had to do without it.
        const QByteArray jpeg = PlainFile("Pics/" + c.word + ".pet");
        EXPECT_TRUE(jpeg.startsWith("\xFF\xD8"));
        if (c.copied) EXPECT_EQ(jpeg, exact);
        // This marker opens a progressive JPEG's frame. Within compressed data a byte FF is
        // followed by a zero or a restart marker, so the pair cannot turn up there by chance.
        EXPECT_EQ(jpeg.indexOf("\xFF\xC2"), -1) << "progressive";
    }
    EXPECT_EQ(r.media.picturesCopied, 2);
    EXPECT_EQ(r.media.picturesMissing, 1);
    // Of the 13 cases, 2 are copied and 1 has no readable picture, which leaves 10 converted, or
    // 11 with the GIF.
    EXPECT_EQ(r.media.picturesConverted, int(cases.size()) - 3 + (gif ? 1 : 0));
}

// An 800 x 130 picture is halved to 400 x 65 and centred, which leaves bars of about 97 rows above
// and below. Row 130 therefore lies in the picture and rows 20 and 240 in the bars. The bars get a
// tighter tolerance of 8.
TEST_F(MediaPacking, ContainPadsWithTheReadersBackground) {
    const QColor red(220, 30, 30);
    Put(src_ + "/wide.png", Encode(Halves(800, 130, red, red), "png"));
    PackOptions options;
    options.speakMissing = false;
    options.fit = PictureConverter::Fit::Contain;
    ASSERT_TRUE(Pack({"wide"}, options).ok());
    const QImage shown = Shown("wide");
    ASSERT_EQ(shown.size(), QSize(400, 260));
    EXPECT_TRUE(Near(shown.pixelColor(200, 130), red));
    EXPECT_TRUE(Near(shown.pixelColor(200, 20), PictureConverter::kPadding, 8));
    EXPECT_TRUE(Near(shown.pixelColor(200, 240), PictureConverter::kPadding, 8));
}

class SoundPacking : public MediaPacking {
protected:
    // The base class has to run first, since it prepares the folders. The audio device is
    // redirected here, before a test creates its audio output.
    void SetUp() override {
        MediaPacking::SetUp();
        device_ = dir_.path() + "/device.raw";
        UseDiskAudio(device_);
    }
    void TearDown() override { StopDiskAudio(); }
    // Device frames (44.1 kHz stereo on the disk driver) that are not silence, and their peak.
    std::pair<qint64, int> Heard(qint64 from) const {
        // Starts at a byte offset in the device file, so that only the sound played since then is
        // measured. Samples are counted singly, so a stereo frame can add two, and the caller
        // multiplies by 2 to match.
        const QByteArray raw = Bytes(device_).mid(from);
        qint64 n = 0;
        int peak = 0;
        for (qsizetype i = 0; i + 1 < raw.size(); i += 2) {
            // Widening to int before taking the absolute value matters for -32768, whose positive
            // counterpart does not fit in 16 bits.
            const int s = std::abs(int(qFromLittleEndian<qint16>(raw.constData() + i)));
            peak = std::max(peak, s);
            // A level of 1000 is about 3 percent of full scale; quieter samples count as silence.
            if (s > 1000) ++n;
        }
        return {n, peak};
    }
    QString device_;
};

TEST_F(SoundPacking, SoundsOfEveryKindAreTrimmedNormalisedAndPlayed) {
    QByteArray cut;
    {
        const QString tmp = dir_.path() + "/whole.wav";
        ASSERT_TRUE(WriteSound(tmp, SF_FORMAT_WAV | SF_FORMAT_PCM_16, {22050, 1, 0.5, 400}));
        cut = Bytes(tmp);
        // Half of a 400 ms recording remains, about 200 ms, while its header still announces the
        // full length. That contradiction is what the packer reports as cut short.
        cut.chop(cut.size() / 2);
    }
    struct Case {
        const char* what;
        QString file;  // in SRC; empty: no recording
        // Two values are not formats: 0 marks a case whose file comes from elsewhere or that has
        // none, and -1 a file filled with junk.
        int sfFormat;
        Tone tone;
        // A PCM WAV of 8 or 16 bits keeps its own rate, here from 4000 to 44100. Compressed and
        // float recordings come out at 22050, even the float file that starts at 16000, and so
        // does synthesised speech.
        int rate;         // of the packed sound
        // A value of -1 means the length is not known beforehand, as for synthesised speech; such
        // a sound is only checked for being longer than a fifth of a second.
        int ms;           // its length, about
        QString warning;  // contained in a warning, when not empty
    };
    const std::vector<Case> cases = {
        {"MP3, stereo 44.1 kHz", "mp3.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, {44100, 2, 0.3, 400}, 22050, 400},
        {"Ogg Vorbis", "ogg.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, {44100, 1, 0.3, 400}, 22050, 400},
        {"Opus", "opus.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, {48000, 1, 0.3, 400}, 22050, 400},
        {"FLAC", "flac.FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, {44100, 1, 0.3, 400}, 22050, 400},
        {"8-bit WAV keeps its rate", "eight.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, {11025, 1, 0.5, 400}, 11025, 400},
        {"stereo 44.1 kHz WAV keeps its rate", "stereo.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, {44100, 2, 0.2, 400},
         44100, 400},
        {"float WAV", "float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, {16000, 1, 0.9, 400}, 22050, 400},
        {"quiet around the word is cut", "quiet.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16,
         {22050, 1, 0.1, 300, 400, 500, 0.002}, 22050, 300},
        {"a truncated WAV", "cut.wav", 0, {}, 22050, 200, "cut.wav is cut short"},
        // 4 s of a phone's room noise at -40 dBFS around 0.5 s of speech (the second folder's).
        {"room noise around the word is cut to the speech", "noisy.wav", 0, {}, 4000, 500},
        {"not a sound: spoken instead", "broken.mp3", -1, {}, 22050, -1, "broken.mp3 is not a sound this packer can read"},
        {"no recording: spoken", "", 0, {}, 22050, -1, ""},
    };
    QStringList words;
    for (const Case& c : cases) {
        // The word is the file name up to its first dot, which is how the packer will find the
        // recording again. The case without a file needs a word of its own.
        const QString word = c.file.isEmpty() ? QStringLiteral("elephant") : c.file.section('.', 0, 0);
        words << word;
        // The two special files are picked out by name first. They carry format 0 and would
        // otherwise fall through to the branch that writes a tone.
        if (c.file == "cut.wav") Put(src_ + "/" + c.file, cut);
        else if (c.file == "noisy.wav") Put(src_ + "/" + c.file, ReadBytes(WS_SOURCE_DIR "/tests/tools/data/secondfolder/noisy.wav"));
        else if (c.sfFormat == -1) Put(src_ + "/" + c.file, QByteArray(3000, 'x'));
        else if (!c.file.isEmpty()) ASSERT_TRUE(WriteSound(src_ + "/" + c.file, c.sfFormat, c.tone)) << c.what;
    }
    const PackResult r = Pack(words);
    ASSERT_TRUE(r.ok()) << r.errors.join('\n').toStdString();
    EXPECT_EQ(r.synthesised, (QStringList{"broken", "elephant"}));
    // Of the 12 cases all but the junk file and the word without a recording are converted, which
    // makes 10.
    EXPECT_EQ(r.media.soundsConverted, int(cases.size()) - 2);
    EXPECT_EQ(r.media.soundsSynthesised, 2);
    EXPECT_EQ(r.lists.at(1).what, "word(s) spoken by the packer; add recordings for them later");
    EXPECT_EQ(r.lists.at(1).words, (QStringList{"broken", "elephant"}));

    AppFolder folder(out_);
    mdu_MyCrypto crypto(folder);
    SdlAudioOutput audio;
    // A peak 1 dB below full scale: 32767 times about 0.891 gives 29204. The packed file may miss
    // it by 1 percent, which is 292.
    const int minusOneDb = static_cast<int>(std::lround(32767 * std::pow(10.0, -1.0 / 20)));
    for (int i = 0; i < int(cases.size()); ++i) {
        const Case& c = cases[size_t(i)];
        SCOPED_TRACE(c.what);
        if (!c.warning.isEmpty())
            EXPECT_FALSE(r.warnings.filter(c.warning).isEmpty()) << r.warnings.join('\n').toStdString();
        const Wav wav = ParseWav(PlainFile("voice/" + words[i] + ".abw"));
        ASSERT_TRUE(wav.pcm16);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.rate, c.rate);
        EXPECT_NEAR(wav.Peak(), minusOneDb, minusOneDb / 100);
        if (c.ms > 0) EXPECT_NEAR(double(wav.samples.size()) * 1000 / wav.rate, c.ms, 25);
        else EXPECT_GT(wav.samples.size(), size_t(wav.rate / 5));  // speech: some fraction of a second

        // Played as the program plays a word.
        const qint64 from = QFileInfo(device_).size();
        // The player needs a plain .wav, so the sound is turned plain, played to the end and
        // scrambled again. PlayFileSync returns only after playing, so the file is not taken away
        // too early.
        crypto.SoundToPlain(words[i]);
        EXPECT_TRUE(audio.PlayFileSync(folder.Path("voice/" + words[i] + ".wav")));
        crypto.SoundToScrambled(words[i]);
        const auto [heard, peak] = Heard(from);
        const double seconds = double(wav.samples.size()) / wav.rate;
        // The device runs at 44.1 kHz in stereo, so 400 ms give 35280 samples, of which at least
        // 28224 must be loud. The missing fifth leaves room for the tone's passes through zero.
        if (c.ms > 0) EXPECT_GE(heard, qint64(0.8 * seconds * 44100 * 2));
        else EXPECT_GT(heard, 0);
        // The device's resampler may ring a little past the file's peak at an abrupt end.
        EXPECT_GE(peak, minusOneDb * 9 / 10);
    }
}

// Dog has a file that is not a sound and fish has none at all; without speech both count as
// missing, and neither gets a file under voice.
TEST_F(SoundPacking, WithoutSpeakingAWordWithoutARecordingStaysSilent) {
    ASSERT_TRUE(WriteSound(src_ + "/cat.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, {}));
    Put(src_ + "/dog.wav", QByteArray(100, 'x'));
    PackOptions options;
    options.speakMissing = false;
    const PackResult r = Pack({"cat", "dog", "fish"}, options);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(QDir(out_ + "/voice").entryList(QDir::Files), QStringList{"cat.abw"});
    EXPECT_TRUE(r.synthesised.isEmpty());
    EXPECT_EQ(r.media.soundsMissing, 2);
    EXPECT_EQ(r.lists.back().what, "word(s) without a sound");
    EXPECT_EQ(r.lists.back().words, (QStringList{"dog", "fish"}));
}

TEST_F(SoundPacking, AnUnknownVoiceStopsThePackBeforeAnythingIsWritten) {
    PackOptions options;
    options.voice = "zzz-nothing";
    const PackResult r = Pack({"cat"}, options);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.errors.front().contains("no voice \"zzz-nothing\"")) << r.errors.front().toStdString();
    // Pack has just removed the output folder, so its absence shows that the failing build did not
    // create it again.
    EXPECT_FALSE(QFileInfo::exists(out_));
}

// A teacher's long recording, made by sox at test time (hours of sound are not kept in the tree).
struct LongRecording {
    const char* name;
    QString file;
    QStringList soxSynth;  // sox's arguments after `-n` and before the file
    int maxSeconds;
    double packedSeconds;  // about
    // Whether the warning about cutting must appear. It is checked both ways, so a recording kept
    // whole must not be warned about.
    bool warned;
    int copies = 1;  // the file sox made, this many times end to end (MPEG frames simply follow on)
};

// Lets GoogleTest show the recording's name in its messages.
void PrintTo(const LongRecording& c, std::ostream* os) { *os << c.name; }

class LongRecordings : public SoundPacking, public ::testing::WithParamInterface<LongRecording> {};

// Returns the highest memory use of this process so far, in KiB on Linux. The figure never falls,
// and sox, a child process, is not part of it.
long PeakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_P(LongRecordings, AreCutToTheirFirstSecondsWithoutHoldingTheWholeRecording) {
    const LongRecording& c = GetParam();
    QProcess sox;
    // Sox wants the format options before the output file and the effects after it, so the list is
    // split at synth: -n -r 22050 -c 1 -C 32, then lecture.mp3, then synth 180 sine 440 vol 0.5.
    sox.start("sox", QStringList{"-n"} + c.soxSynth.mid(0, c.soxSynth.indexOf("synth")) + QStringList{src_ + "/" + c.file} +
                         c.soxSynth.mid(c.soxSynth.indexOf("synth")));
    ASSERT_TRUE(sox.waitForFinished(120000) && sox.exitCode() == 0) << sox.readAllStandardError().toStdString();
    if (c.copies > 1) {
        QFile f(src_ + "/" + c.file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Reading to the end leaves the position there, so each write appends. With 120 copies,
        // one minute of sound becomes two hours without sox having to encode them.
        const QByteArray once = f.readAll();
        for (int i = 1; i < c.copies; ++i) f.write(once);
    }
    PackOptions options;
    options.maxSeconds = c.maxSeconds;
    // Taken after the input has been made, so the difference is how far packing alone raises the
    // peak. Two hours at 8000 samples a second and 4 bytes each would need 230 million bytes, far
    // above the 64 MiB allowed.
    const long before = PeakResidentKb();
    const PackResult r = Pack({c.file.section('.', 0, 0)}, options);
    ASSERT_TRUE(r.ok()) << r.errors.join('\n').toStdString();
    // Held whole as samples, two hours at 8 kHz would take 220 MiB.
    EXPECT_LT(PeakResidentKb() - before, 64 * 1024);
    const QStringList cutWarning =
        r.warnings.filter(QStringLiteral("%1 is longer than %2 s after its silence is cut; only its first %2 s are packed")
                              .arg(c.file)
                              .arg(c.maxSeconds));
    EXPECT_EQ(!cutWarning.isEmpty(), c.warned) << r.warnings.join('\n').toStdString();
    const Wav wav = ParseWav(PlainFile("voice/" + c.file.section('.', 0, 0) + ".abw"));
    ASSERT_TRUE(wav.pcm16);
    const double seconds = double(wav.samples.size()) / wav.rate;
    // The limit is strict upwards, while the expected length is checked with 50 ms to either side.
    EXPECT_LE(seconds, c.maxSeconds);
    EXPECT_NEAR(seconds, c.packedSeconds, 0.05);
}

// The two-hour WAV repeats one second 7199 times, which makes 7200 seconds in all. The last
// recording lasts 20 seconds, more than the limit of 6, but only 5 remain once its silence is cut,
// so the limit must be applied after trimming.
INSTANTIATE_TEST_SUITE_P(
    Packer, LongRecordings,
    ::testing::Values(
        LongRecording{"ThreeMinuteMp3", "lecture.mp3",
                      {"-r", "22050", "-c", "1", "-C", "32", "synth", "180", "sine", "440", "vol", "0.5"}, 6, 6.0, true},
        LongRecording{"TwoHourMp3", "film.mp3",
                      {"-r", "22050", "-c", "1", "-C", "32", "synth", "60", "sine", "440", "vol", "0.5"}, 6, 6.0, true,
                      120},
        LongRecording{"TwoHourWav", "film.wav",
                      {"-r", "8000", "-c", "1", "-b", "8", "synth", "1", "sine", "440", "vol", "0.5", "repeat", "7199"},
                      6, 6.0, true},
        LongRecording{"ThreeMinuteMp3ToTwoSeconds", "lecture.mp3",
                      {"-r", "22050", "-c", "1", "-C", "32", "synth", "180", "sine", "440", "vol", "0.5"}, 2, 2.0, true},
        // Ten seconds of silence, five of sound, silence again: five seconds after trimming.
        LongRecording{"FiveSecondsInsideSilenceIsKeptWhole", "quiet.wav",
                      {"-r", "22050", "-c", "1", "-b", "16", "synth", "20", "sine", "440", "vol", "0.5", "trim", "0",
                       "5", "pad", "10", "5"},
                      6, 5.0, false}),
    [](const ::testing::TestParamInfo<LongRecording>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ws::test
