// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/mdu_mycrypto.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>

#include "store/appfolder.h"
#include "store/storeerror.h"
#include "conversionkinds.h"
#include "storetest.h"

namespace ws::test {
namespace {

// Tests the conversion of content files between plain and scrambled form in a temporary folder:
// the bit reversal of the first 4096 bytes, the renames that go with it, the choice of work by a
// file's head, and the record of plain files with its clean-up. Most tests put files below root,
// run conversions and compare the whole tree as a map from relative path to bytes, so a stray or
// missing file fails just as wrong content does.
class CryptoTest : public ::testing::Test {
protected:
    CryptoTest() {
        root = tmp.path() + "/app";
        for (const char* sub : {"voice", "Pics", "appvoice", "AppPics"})
            QDir().mkpath(root + "/" + sub);
    }
    QString P(const QString& rel) const { return root + "/" + rel; }
    void Put(const QString& rel, const QByteArray& bytes) { WriteBytes(P(rel), bytes); }
    QMap<QString, QByteArray> Files() const { return FileTree(root); }

    QTemporaryDir tmp;
    QString root;
    // Spells the path out because root is still empty here: the constructor body assigns it only
    // after all members are initialised. tmp must stay declared before this member, which uses its
    // path.
    AppFolder folder{tmp.path() + "/app"};
    mdu_MyCrypto crypto{folder};
};

TEST(ReverseBits, MatchesTheDocumentedExamplesAndIsItsOwnInverse) {
    // 0x12 is 00010010, which read backwards is 01001000, or 0x48; 0x00, 0xFF and 0x81 are
    // symmetric and map to themselves.
    const std::pair<unsigned, unsigned> examples[] = {{0x01, 0x80}, {0x12, 0x48}, {0xF0, 0x0F},
                                                      {0x00, 0x00}, {0xFF, 0xFF}, {0x81, 0x81}};
    for (auto [in, out] : examples)
        EXPECT_EQ(mdu_MyCrypto::ReverseBits(static_cast<unsigned char>(in)), out) << in;
    // Being its own inverse for every byte is what lets one transform serve both directions.
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        EXPECT_EQ(mdu_MyCrypto::ReverseBits(mdu_MyCrypto::ReverseBits(c)), c);
    }
}

TEST_F(CryptoTest, ScrambleFileReversesThePrefixOnlyAndKeepsTheLength) {
    // 4095, 4096 and 4097 surround the prefix length: at 4097 just the last byte stays as it was.
    // Size 0 covers the empty file.
    for (int size : {0, 1, 100, 4095, 4096, 4097, 10000}) {
        SCOPED_TRACE(size);
        const QByteArray original = PlainWav(size);
        Put("f.bin", original);
        mdu_MyCrypto::ScrambleFile(P("f.bin"));
        const QByteArray once = ReadBytes(P("f.bin"));
        ASSERT_EQ(once.size(), size);
        EXPECT_EQ(once, Scrambled(original));
        // Compares 5904 bytes at size 10000; up to 4096 both sides are empty.
        EXPECT_EQ(once.mid(4096), original.mid(4096));
        mdu_MyCrypto::ScrambleFile(P("f.bin"));
        EXPECT_EQ(ReadBytes(P("f.bin")), original);
    }
}

TEST_F(CryptoTest, ScrambleFileOfAMissingFileCreatesNothing) {
    // A throw would fail the test here, so a missing file must also pass silently.
    mdu_MyCrypto::ScrambleFile(P("voice/none.wav"));
    EXPECT_TRUE(FilesBelow(root).isEmpty());
}

// The conversions as the Part lists them: files before, one operation, files after.
struct ConversionCase {
    const char* name;
    QMap<QString, QByteArray> before;
    // Takes root because the database conversions need a full path, while sounds and pictures are
    // named by the bare word.
    std::function<void(mdu_MyCrypto&, const QString& root)> run;
    QMap<QString, QByteArray> after;
};

TEST_F(CryptoTest, ConversionsRenameAndTransform) {
    const QByteArray wav = PlainWav(9000), wav2 = PlainWav(300), jpg = PlainJpeg(5000),
                     jet = PlainJet(3 * 4096);
    // When both names exist, the source of the requested direction wins: to plain keeps the 9000
    // bytes of apple.abw over the 300 of apple.wav, and to scrambled keeps those of apple.wav over
    // the older apple.abw. The result is named after the word as it was passed, so Apple.PET asked
    // for as "apple" becomes apple.jpg.
    const ConversionCase cases[] = {
        {"sound there and back leaves the .abw as it was",
         {{"voice/apple.abw", Scrambled(wav)}},
         [](mdu_MyCrypto& c, const QString&) {
             c.SoundToPlain("apple");
             c.SoundToScrambled("apple");
         },
         {{"voice/apple.abw", Scrambled(wav)}}},
        {"sound to plain",
         {{"voice/apple.abw", Scrambled(wav)}},
         [](mdu_MyCrypto& c, const QString&) { c.SoundToPlain("apple"); },
         {{"voice/apple.wav", wav}}},
        {"no .abw: nothing changes",
         {{"voice/pear.abw", Scrambled(wav)}},
         [](mdu_MyCrypto& c, const QString&) { c.SoundToPlain("apple"); },
         {{"voice/pear.abw", Scrambled(wav)}}},
        {"both names: the scrambled source wins",
         {{"voice/apple.abw", Scrambled(wav)}, {"voice/apple.wav", wav2}},
         [](mdu_MyCrypto& c, const QString&) { c.SoundToPlain("apple"); },
         {{"voice/apple.wav", wav}}},
        {"to scrambled replaces an older scrambled file",
         {{"voice/apple.abw", Scrambled(wav2)}, {"voice/apple.wav", wav}},
         [](mdu_MyCrypto& c, const QString&) { c.SoundToScrambled("apple"); },
         {{"voice/apple.abw", Scrambled(wav)}}},
        {"database by its .mdb path",
         {{"words.dae", Scrambled(jet)}},
         [](mdu_MyCrypto& c, const QString& r) { c.DatabaseToPlain(r + "/words.mdb"); },
         {{"words.mdb", jet}}},
        {"database by its .dae path, and back",
         {{"words.dae", Scrambled(jet)}},
         [](mdu_MyCrypto& c, const QString& r) {
             c.DatabaseToPlain(r + "/words.dae");
             // The file is words.mdb by now, yet the .dae path still finds it: either extension
             // names the same pair.
             c.DatabaseToScrambled(r + "/words.dae");
         },
         {{"words.dae", Scrambled(jet)}}},
        {"\\pics\\ reaches Pics/ and names match in any case",
         {{"Pics/Apple.PET", Scrambled(jpg)}},
         [](mdu_MyCrypto& c, const QString&) { c.PictureToPlain("apple"); },
         {{"Pics/apple.jpg", jpg}}},
        {"an exact name wins over one that differs in case",
         {{"Pics/apple.pet", Scrambled(jpg)}, {"Pics/APPLE.pet", Scrambled(PlainJpeg(10))}},
         [](mdu_MyCrypto& c, const QString&) { c.PictureToPlain("APPLE"); },
         {{"Pics/apple.pet", Scrambled(jpg)}, {"Pics/APPLE.jpg", PlainJpeg(10)}}},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty tree, or files of the case before would show up in the
        // comparison.
        QDir(root).removeRecursively();
        for (const char* sub : {"voice", "Pics"}) QDir().mkpath(P(sub));
        for (auto it = c.before.begin(); it != c.before.end(); ++it) Put(it.key(), it.value());
        // A new object carries no record of plain files from the case before, whose files are
        // gone.
        mdu_MyCrypto fresh(folder);
        c.run(fresh, root);
        EXPECT_EQ(Files(), c.after);
    }
}

TEST_F(CryptoTest, UnsafeWordsReachNoFileInsideOrOutside) {
    // These files lie where unsafe words would lead if simply joined to a path: ".." plus ".abw"
    // gives "...abw", "../x" from voice/ gives x.abw in root, "../../outside" from Pics/ leaves
    // the app folder, and "x\0y" cut at its null gives x.
    Put("voice/...abw", Scrambled(PlainWav(100)));
    Put("x.abw", Scrambled(PlainWav(100)));
    Put("Pics/x.pet", Scrambled(PlainJpeg(100)));
    WriteBytes(tmp.path() + "/outside.pet", Scrambled(PlainJpeg(100)));
    // Reads from tmp rather than root, so the file outside the app folder is compared too.
    const auto snapshot = [&] {
        QMap<QString, QByteArray> m;
        for (const QString& f : FilesBelow(tmp.path()))
            m.insert(f, ReadBytes(tmp.path() + "/" + f));
        return m;
    };
    const auto before = snapshot();
    // The explicit length 3 keeps the null character inside the string.
    const QString unsafe[] = {
        "", ".", "..", "../x", "../../outside", "a/b", "Pics\\x", QString::fromUtf16(u"x\0y", 3)};
    for (const QString& w : unsafe) {
        crypto.SoundToPlain(w);
        crypto.SoundToScrambled(w);
        crypto.PictureToPlain(w);
        crypto.PictureToScrambled(w);
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(crypto.PlainNow().isEmpty());
}

// What an interrupted run can leave, for each kind: the conversion makes its outcome true.
TEST_F(CryptoTest, ConversionsJudgeFilesByTheirHead) {
    const std::vector<ConversionKind> kinds = ConversionKinds("db", 3 * 4096, 6000);
    enum Where { AtPlainName, AtScrambledName };
    struct Scenario {
        const char* name;
        // where and scrambledContent describe the single file before the conversion, and they vary
        // independently: the name need not tell the form of the bytes.
        Where where;
        bool scrambledContent;
        bool toPlain;
        Where endsAt;
        bool endsScrambled;
    };
    // Two names, two forms and two directions make eight combinations; these six are all but the
    // two ordinary conversions. In the first, plain bytes already sit under the scrambled name, so
    // to-plain must only rename: transforming them again would scramble the file.
    const Scenario scenarios[] = {
        {"transformed to plain, not renamed", AtScrambledName, false, true, AtPlainName, false},
        {"transformed to scrambled, not renamed", AtPlainName, true, false, AtScrambledName, true},
        {"scrambled under the plain name, to plain", AtPlainName, true, true, AtPlainName, false},
        {"plain under the scrambled name, to scrambled", AtScrambledName, false, false,
         AtScrambledName, true},
        {"a leftover plain file is used as it is", AtPlainName, false, true, AtPlainName, false},
        {"a file at rest is left alone by to-scrambled", AtScrambledName, true, false,
         AtScrambledName, true},
    };
    for (const ConversionKind& k : kinds) {
        for (const Scenario& s : scenarios) {
            SCOPED_TRACE(std::string(k.name) + ": " + s.name);
            QDir(root).removeRecursively();
            for (const char* sub : {"voice", "Pics"}) QDir().mkpath(P(sub));
            const QString at = s.where == AtPlainName ? k.plainName : k.scrambledName;
            Put(at, s.scrambledContent ? Scrambled(k.plain) : k.plain);
            mdu_MyCrypto fresh(folder);
            (s.toPlain ? k.toPlain : k.toScrambled)(fresh, root);
            const QString end = s.endsAt == AtPlainName ? k.plainName : k.scrambledName;
            EXPECT_EQ(
                Files(),
                (QMap<QString, QByteArray>{{end, s.endsScrambled ? Scrambled(k.plain) : k.plain}}));
        }
    }
}

TEST_F(CryptoTest, AHeadOfNeitherFormFollowsTheBlindTransform) {
    // 'x' is 0x78 and reverses to 0x1E, so the result has 4096 bytes of 0x1E followed by 904
    // unchanged 'x'.
    QByteArray odd(5000, 'x');
    Put("Pics/w.pet", odd);
    crypto.PictureToPlain("w");
    EXPECT_EQ(Files(), (QMap<QString, QByteArray>{{"Pics/w.jpg", Scrambled(odd)}}));
    // Under the target name alone, such a file is not touched.
    Put("voice/v.wav", odd);
    // No file has this name in either form, so the call does nothing.
    crypto.SoundToScrambled("nothing");
    crypto.SoundToPlain("v");
    EXPECT_EQ(ReadBytes(P("voice/v.wav")), odd);
}

TEST_F(CryptoTest, PlainNowTracksThisRunsPlainFilesAndCleansThemUp) {
    const QByteArray wav = PlainWav(5000), jpg = PlainJpeg(5000), jet = PlainJet(3 * 4096);
    Put("voice/a.abw", Scrambled(wav));
    Put("voice/b.abw", Scrambled(wav));
    Put("Pics/c.pet", Scrambled(jpg));
    Put("Pics/ljy.pet", Scrambled(jpg));
    Put("words.mdb", jet);  // left plain by an earlier run
    // The default picture ljy ends as a plain .jpg even at rest, while words.mdb, plain from the
    // start, ends scrambled.
    const auto atRest = QMap<QString, QByteArray>{{"voice/a.abw", Scrambled(wav)},
                                                  {"voice/b.abw", Scrambled(wav)},
                                                  {"Pics/c.pet", Scrambled(jpg)},
                                                  {"Pics/ljy.jpg", jpg},
                                                  {"words.dae", Scrambled(jet)}};

    crypto.SoundToPlain("a");
    crypto.SoundToPlain("b");
    crypto.PictureToPlain("c");
    crypto.PictureToPlain("ljy");
    // Only words.mdb exists, so there is nothing to transform, but the file still has to enter the
    // record to be scrambled at clean-up.
    crypto.DatabaseToPlain(P("words.dae"));
    crypto.SoundToScrambled("b");
    // b has left the set because it was scrambled again, and ljy is not counted although it is
    // plain.
    EXPECT_EQ(crypto.PlainNow(),
              (QSet<QString>{P("voice/a.wav"), P("Pics/c.jpg"), P("words.mdb")}));

    crypto.ScrambleAllLeftPlain();
    EXPECT_TRUE(crypto.PlainNow().isEmpty());
    EXPECT_EQ(Files(), atRest);
}

// The Part stops the program with the system's reason when a rename or write fails; the
// files are left as they were.
TEST_F(CryptoTest, AnUnwritableFolderIsAnErrorWithTheSystemsReasonAndChangesNothing) {
    const QByteArray wav = PlainWav(5000);
    Put("voice/a.abw", Scrambled(wav));
    Put("voice/b.abw", Scrambled(wav));
    OpenForAll(tmp.path());
    ::chmod(QFile::encodeName(P("voice/b.abw")).constData(), 0666);  // writable file, fixed folder
    ::chmod(QFile::encodeName(P("voice")).constData(), 0555);
    // The system's text for "permission denied", which the error message must contain.
    const QString reason = QString::fromLocal8Bit(std::strerror(EACCES));
    // Root is not held back by permission bits, so the conversions go through RunUnprivileged.
    // Result 1 means a conversion went through, 2 a message without the reason or the word, 0 that
    // both failed as expected.
    const int result = RunUnprivileged([&] {
        for (const char* word : {"a", "b"}) {
            try {
                crypto.SoundToPlain(word);
                return 1;
            } catch (const StoreError& e) {
                if (!e.message().contains(reason) || !e.message().contains(word)) return 2;
            }
        }
        return 0;
    });
    ::chmod(QFile::encodeName(P("voice")).constData(), 0755);
    EXPECT_EQ(result, 0);
    // The bytes of b matter most: its file is writable and only the rename is blocked by the
    // folder, so a prefix transformed before the failed rename would show up here.
    EXPECT_EQ(Files(), (QMap<QString, QByteArray>{{"voice/a.abw", Scrambled(wav)},
                                                  {"voice/b.abw", Scrambled(wav)}}));
}

}  // namespace
}  // namespace ws::test
