// SPDX-License-Identifier: GPL-3.0-or-later
// Links in a content folder never lead the store to another file: a link in place of a
// content file is a missing file, left as it is; a hard-linked file keeps its other name's
// bytes; the content folder itself may be a link.
#include <gtest/gtest.h>
#include <sys/stat.h>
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
#include "store/storeerror.h"
#include "store/wordmedia.h"
#include "storerig.h"
#include "storetest.h"

namespace ws::test {
namespace {

// The POSIX calls below take bytes, so a path goes through the file system's own encoding first.
QByteArray Encode(const QString& path) { return QFile::encodeName(path); }

// readlink writes no terminating null, so its count gives the length. It returns -1 for anything
// that is not a link, which makes the answer false. The target is compared as stored, without
// being resolved.
bool IsLinkTo(const QString& link, const QString& target) {
    char buf[4096];
    const ssize_t n = ::readlink(Encode(link).constData(), buf, sizeof buf);
    return n > 0 && QFile::decodeName(QByteArray(buf, static_cast<int>(n))) == target;
}

// A failed assertion ends this helper but not the calling test, which goes on with the failure
// recorded.
void Link(const QString& target, const QString& link) {
    ASSERT_EQ(::symlink(Encode(target).constData(), Encode(link).constData()), 0);
}

// Everything below `dir`, links not followed: files by their bytes, links by their target.
QMap<QString, QByteArray> Tree(const QString& dir) {
    // The map is sorted by relative path, such as "Pics/w.pet", so two snapshots compare equal
    // whatever order the folder is listed in. An empty folder leaves no entry.
    QMap<QString, QByteArray> m;
    QDir d(dir);
    // Qt counts a link with no target as a system entry, so without the System flag the dangling
    // links would be absent from both snapshots.
    for (const QFileInfo& e :
         d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // The link test must come first: isDir follows links, so a linked folder would otherwise
        // be walked as if it were part of the tree.
        if (e.isSymLink())
            m.insert(e.fileName(), "-> " + Encode(e.symLinkTarget()));
        else if (e.isDir())
            for (auto [k, v] : Tree(e.filePath()).asKeyValueRange())
                m.insert(e.fileName() + "/" + k, v);
        else
            m.insert(e.fileName(), ReadBytes(e.filePath()));
    }
    return m;
}

// One sort of content file under its two names, with the bytes it has when plain. A test picks the
// operations to run by the name or by the paths.
struct Kind {
    const char* name;
    QString scrambledName, plainName;  // relative to the content folder
    QByteArray plain;
};

// The picture and the sound are 6000 bytes here but 5000 in the outside folder, so content taken
// through a link cannot pass for the real file.
const Kind kKinds[] = {
    {"picture", "Pics/w.pet", "Pics/w.jpg", PlainJpeg(6000)},
    {"sound", "voice/w.abw", "voice/w.wav", PlainWav(6000)},
    {"settings database", "daradiraz.dae", "daradiraz.mdb", PlainJet(3 * 4096)},
    {"word database", "words.dae", "words.mdb", PlainJet(3 * 4096)},
};

// Each test gets a content folder and, beside it, an outside folder with the files links point at.
// Tests take a Tree of the outside folder before the store runs and compare it afterwards.
class ContentLinks : public ::testing::Test {
protected:
    ContentLinks() {
        for (const char* sub : {"Pics", "voice", "appvoice", "AppPics"})
            QDir().mkpath(root + "/" + sub);
        QDir().mkpath(outside + "/folder");
        WriteBytes(outside + "/plain.jpg", PlainJpeg(5000));
        WriteBytes(outside + "/plain.wav", PlainWav(5000));
        WriteBytes(outside + "/plain.mdb", PlainJet(3 * 4096));
        WriteBytes(outside + "/scrambled.pet", Scrambled(PlainJpeg(5000)));
        WriteBytes(outside + "/notes.txt", "a teacher's notes, not a picture\n");
        WriteBytes(outside + "/folder/inner.jpg", PlainJpeg(300));
        // Matches words.dae and words.mdb in the kinds table, so the store looks for the word
        // database where the link is placed.
        settings.WordDatabaseName = "words";
        settings.DatabasePassword = "pw";
    }

    // Every operation of the store that reaches the kind's file.
    void Exercise(const Kind& k, const AppFolder& folder) {
        // Hides the fixture's folder of the same name: the caller passes a folder of its own, and
        // all the work must happen there.
        const QString root = folder.root();
        OpenedStore store(root, settings);
        mdu_MyCrypto& crypto = store.crypto;
        ModuleDB2& db = store.db;
        const QString kind = k.name;
        if (kind == "picture") {
            crypto.PictureToPlain("w");
            // isFile follows links, so a link at w.jpg that leads to a real file counts as a file.
            // The second test lets that link stay and fails only on a regular file made in its
            // place.
            EXPECT_FALSE(QFileInfo(root + "/Pics/w.jpg").isFile() &&
                         !QFileInfo(root + "/Pics/w.jpg").isSymLink())
                << "a picture was made for the word";
            // The opposite direction starts from the plain name, so it meets the link in the cases
            // where that name is the linked one.
            crypto.PictureToScrambled("w");
            const WordMedia media(folder, crypto, ContentKind::Picture, "w");
            EXPECT_FALSE(media.exists()) << "the panels' guard gave a picture";
        } else if (kind == "sound") {
            const WordMedia media(folder, crypto, ContentKind::Sound, "w");
            EXPECT_FALSE(media.exists()) << "the panels' guard gave a sound";
            store.sound.PlayWordSound("w");
            // The store's audio records what it was asked to play; an empty list means no file got
            // that far.
            const QStringList& played = store.audio.played;
            EXPECT_TRUE(played.isEmpty()) << played.join(", ").toStdString();
        } else {
            const bool settingsDb = kind == "settings database";
            // Picks the call that needs the linked database, so the error caught below is about
            // that file and not the other one.
            const auto load = [&] {
                if (settingsDb)
                    db.LoadLastBookUnit();
                else
                    db.LoadUnitWords(1, 1);
            };
            try {
                load();
                ADD_FAILURE() << "no error";
            } catch (const StoreError& e) {
                // The same words a missing database gets.
                EXPECT_TRUE(e.message().endsWith("Could not find file.")) << e.what();
            }
        }
        // Neither call is told about the word or the link. They go over the content folder
        // themselves and must pass by a link they come across.
        ContentSweep::Run(store.folder, crypto, settings.WordDatabaseName);
        crypto.ScrambleAllLeftPlain();
    }

    // Members are built in this order and each path uses the ones above it, so tmp has to stay
    // first and root has to come before folder.
    QTemporaryDir tmp;
    QString root = tmp.path() + "/app";
    QString outside = tmp.path() + "/outside";
    AppFolder folder{root};
    AppSettings settings;
};

// Four kinds, seven targets and two names give 56 cases. In each, the store runs over the link and
// must leave both folders as they were.
TEST_F(ContentLinks, ALinkInPlaceOfAContentFileIsAMissingFileAndNoTargetChanges) {
    struct Target {
        const char* name;
        QString path;  // where the link points
    };
    // An empty path is set inside the loops, since it depends on the kind or on the folder of the
    // case.
    const Target targets[] = {
        {"a plain JPEG", outside + "/plain.jpg"},
        {"a plain file of the kind", ""},  // filled in per kind
        {"a scrambled picture", outside + "/scrambled.pet"},
        {"a text file", outside + "/notes.txt"},
        {"a folder", outside + "/folder"},
        {"nothing (dangling)", outside + "/none"},
        {"another content file", ""},
    };
    int cases = 0;
    for (const Kind& k : kKinds) {
        // Puts "other" between the folder and the extension: "Pics/w.pet" gives "Pics/other.pet".
        // For "words.dae" no slash is found, so -1 + 1 takes nothing from the left and the result
        // is "other.dae".
        const QString other = k.scrambledName.left(k.scrambledName.lastIndexOf('/') + 1) +
                              "other" + k.scrambledName.mid(k.scrambledName.lastIndexOf('.'));
        // Taken by value, so filling in the path does not change the table for the next kind.
        for (Target t : targets) {
            // Adds the kind's plain extension, giving plain.jpg, plain.wav or plain.mdb in the
            // outside folder.
            if (QString(t.name) == "a plain file of the kind")
                t.path = outside + "/plain" + k.plainName.mid(k.plainName.lastIndexOf('.'));
            for (bool atPlainName : {false, true}) {
                SCOPED_TRACE(std::string(k.name) + " linked to " + t.name +
                             (atPlainName ? " under its plain name" : " under its scrambled name"));
                // A fresh folder each time: a path is reported once per process.
                const QString root = tmp.path() + QStringLiteral("/case%1").arg(++cases);
                for (const char* sub : {"Pics", "voice", "appvoice", "AppPics"})
                    QDir().mkpath(root + "/" + sub);
                const AppFolder folder(root);
                // A real scrambled file lies beside the link in all the cases, so the store also
                // has to leave an ordinary neighbour unchanged.
                WriteBytes(root + "/" + other, Scrambled(k.plain));
                if (QString(t.name) == "another content file") t.path = root + "/" + other;
                const QString link = root + "/" + (atPlainName ? k.plainName : k.scrambledName);
                Link(t.path, link);
                // Both snapshots are taken once the link is in place, so the link and its target
                // are part of what must not change.
                const auto outsideBefore = Tree(outside);
                const auto insideBefore = Tree(root);

                ::testing::internal::CaptureStderr();
                // Each call opens a new store on the same folder. The single report expected below
                // therefore has to hold for the process, not just for one store.
                Exercise(k, folder);
                Exercise(k, folder);
                const std::string err = ::testing::internal::GetCapturedStderr();

                EXPECT_EQ(Tree(outside), outsideBefore);
                EXPECT_EQ(Tree(root), insideBefore);
                EXPECT_TRUE(IsLinkTo(link, t.path));
                // Reported once, however often the store met it.
                const std::string quoted = '"' + Encode(link).toStdString() + '"';
                // The quotes are part of the search, so a longer path that begins with the same
                // characters is not counted as a report of this link.
                const size_t first = err.find(quoted);
                EXPECT_NE(first, std::string::npos) << err;
                EXPECT_EQ(err.find(quoted, first + 1), std::string::npos) << err;
            }
        }
    }
}

// A real scrambled file beside a link under the plain name: the conversion wins as with any
// leftover plain name, replacing the link itself; what it pointed at is not touched.
TEST_F(ContentLinks, ALinkUnderThePlainNameOfARealFileIsReplacedNotFollowed) {
    mdu_MyCrypto crypto(folder);
    const QByteArray jpg = PlainJpeg(6000);
    WriteBytes(root + "/Pics/w.pet", Scrambled(jpg));
    Link(outside + "/plain.jpg", root + "/Pics/w.jpg");
    const auto outsideBefore = Tree(outside);
    crypto.PictureToPlain("w");
    // The bytes must be the 6000 from w.pet; the 5000-byte picture the link led to would mean it
    // had been followed.
    EXPECT_EQ(ReadBytes(root + "/Pics/w.jpg"), jpg);
    EXPECT_FALSE(QFileInfo(root + "/Pics/w.jpg").isSymLink());
    crypto.PictureToScrambled("w");
    // Scrambling again gives back the bytes w.pet began with and removes the plain name, so the
    // folder ends with a single file.
    EXPECT_EQ(Tree(root + "/Pics"), (QMap<QString, QByteArray>{{"w.pet", Scrambled(jpg)}}));
    EXPECT_EQ(Tree(outside), outsideBefore);
}

TEST_F(ContentLinks, ALinkedWordFolderIsNotEntered) {
    // The fixture has already made Pics, and symlink fails when the name is taken.
    QDir(root + "/Pics").removeRecursively();
    // With w.pet and v.jpg behind the link, both directions would have something to convert if the
    // folder were entered: w.jpg or v.pet would then show up in the outside tree.
    WriteBytes(outside + "/folder/w.pet", Scrambled(PlainJpeg(5000)));
    WriteBytes(outside + "/folder/v.jpg", PlainJpeg(5000));
    Link(outside + "/folder", root + "/Pics");
    const auto outsideBefore = Tree(outside);
    ::testing::internal::CaptureStderr();
    mdu_MyCrypto crypto(folder);
    crypto.PictureToPlain("w");
    crypto.PictureToScrambled("v");
    ContentSweep::Run(folder, crypto, "words");
    crypto.ScrambleAllLeftPlain();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("symbolic link"), std::string::npos);
    EXPECT_EQ(Tree(outside), outsideBefore);
}

// Two hard-linked names share one file, so writing in place would change both. The conversions
// have to write a new file and put it under the content name.
TEST_F(ContentLinks, AHardLinkedContentFileIsConvertedIntoAFreshFile) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        const QString file = root + "/" + k.scrambledName;
        // The name is built from the kind, so the links do not collide: "settings database" gives
        // "hard-settings-database".
        const QString otherName = outside + "/hard-" + QString(k.name).replace(' ', '-');
        WriteBytes(file, Scrambled(k.plain));
        ASSERT_EQ(::link(Encode(file).constData(), Encode(otherName).constData()), 0);
        mdu_MyCrypto crypto(folder);
        // The picture and sound calls take the bare word, here "w", while the database calls take
        // the full path.
        const QString base = QFileInfo(k.scrambledName).completeBaseName();
        const bool database = k.scrambledName.endsWith(".dae");
        if (database) {
            crypto.DatabaseToPlain(file);
            EXPECT_EQ(ReadBytes(root + "/" + k.plainName), k.plain);
            crypto.DatabaseToScrambled(file);
        } else if (k.scrambledName.startsWith("Pics")) {
            crypto.PictureToPlain(base);
            EXPECT_EQ(ReadBytes(root + "/" + k.plainName), k.plain);
            crypto.PictureToScrambled(base);
        } else {
            crypto.SoundToPlain(base);
            EXPECT_EQ(ReadBytes(root + "/" + k.plainName), k.plain);
            crypto.SoundToScrambled(base);
        }
        EXPECT_EQ(ReadBytes(otherName), Scrambled(k.plain));
        EXPECT_EQ(ReadBytes(file), Scrambled(k.plain));
        struct stat st {};
        ASSERT_EQ(::stat(Encode(file).constData(), &st), 0);
        // After the round trip both names hold equal bytes again, so the contents cannot show
        // whether they were separated. A link count of 1 does: the content name now stands for a
        // file of its own.
        EXPECT_EQ(st.st_nlink, 1u);
        QFile::remove(file);
    }
    // No fresh copy is left behind.
    for (const QString& f : FilesBelow(root)) EXPECT_FALSE(f.contains(".tmp")) << f.toStdString();

    // ScrambleFile itself keeps the mode and leaves the other name alone.
    const QString file = root + "/f.bin", otherName = outside + "/hard-f";
    WriteBytes(file, PlainWav(9000));
    ::chmod(Encode(file).constData(), 0640);
    // The mode belongs to the shared file, so both names have it at this point and the other name
    // can serve as the reference for it afterwards.
    ASSERT_EQ(::link(Encode(file).constData(), Encode(otherName).constData()), 0);
    mdu_MyCrypto::ScrambleFile(file);
    EXPECT_EQ(ReadBytes(file), Scrambled(PlainWav(9000)));
    EXPECT_EQ(ReadBytes(otherName), PlainWav(9000));
    // Qt keeps owner, user, group and other permissions in one hexadecimal digit each, so the mask
    // is 0x7777 and not an octal one.
    EXPECT_EQ(QFileInfo(file).permissions() & 0x7777, QFileInfo(otherName).permissions() & 0x7777);
}

TEST_F(ContentLinks, ALinkedSettingsFileIsAMissingOne) {
    QDir().mkpath(root);
    // Loads once with no settings file to get the message to compare with. If nothing is thrown
    // the string is empty, and the assertion after it stops the test.
    const QString missing = [&] {
        try {
            AppSettings::Load(folder);
        } catch (const StoreError& e) {
            return e.message();
        }
        return QString();
    }();
    ASSERT_FALSE(missing.isEmpty());
    // All four settings are present, so following the link would load without an error and reach
    // the failure below.
    WriteBytes(outside + "/wordstudy.ini",
               "WordDatabaseName=words\nDatabasePassword=pw\nMakerHomePage=h\nMakerWebHost=w\n");
    Link(outside + "/wordstudy.ini", root + "/wordstudy.ini");
    ::testing::internal::CaptureStderr();
    try {
        AppSettings::Load(folder);
        ADD_FAILURE() << "no error";
    } catch (const StoreError& e) {
        // The link is reported on stderr, while the error itself is the same as for a file that is
        // not there.
        EXPECT_EQ(e.message(), missing);
    }
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("symbolic link"), std::string::npos);
}

// The rule against links starts below the root: a root that is itself a link is followed, and the
// results appear in the real folder.
TEST_F(ContentLinks, TheContentFolderItselfMayBeALink) {
    const QString real = tmp.path() + "/real";
    QDir().mkpath(real + "/Pics");
    QDir().mkpath(real + "/voice");
    const QByteArray jpg = PlainJpeg(6000), wav = PlainWav(6000), jet = PlainJet(3 * 4096);
    WriteBytes(real + "/Pics/w.pet", Scrambled(jpg));
    WriteBytes(real + "/voice/w.abw", Scrambled(wav));
    WriteBytes(real + "/words.dae", Scrambled(jet));
    WriteBytes(real + "/Pics/left.jpg", jpg);  // a leftover for the sweep
    const QString linked = tmp.path() + "/linked";
    Link(real, linked);
    AppFolder linkedFolder(linked);
    mdu_MyCrypto crypto(linkedFolder);
    crypto.PictureToPlain("w");
    crypto.SoundToPlain("w");
    crypto.DatabaseToPlain(linked + "/words.dae");
    EXPECT_EQ(ReadBytes(real + "/Pics/w.jpg"), jpg);
    EXPECT_EQ(ReadBytes(real + "/voice/w.wav"), wav);
    EXPECT_EQ(ReadBytes(real + "/words.mdb"), jet);
    // Has to run before the sweep. It scrambles the three files just made plain, so left.jpg is
    // the one file remaining for the sweep, which then returns 1.
    crypto.ScrambleAllLeftPlain();
    EXPECT_EQ(ContentSweep::Run(linkedFolder, crypto, "words"), 1);
    // The whole tree is compared, so a plain name or a temporary file left behind would fail here
    // as well.
    EXPECT_EQ(Tree(real), (QMap<QString, QByteArray>{{"Pics/w.pet", Scrambled(jpg)},
                                                      {"Pics/left.pet", Scrambled(jpg)},
                                                      {"voice/w.abw", Scrambled(wav)},
                                                      {"words.dae", Scrambled(jet)}}));
}

}  // namespace
}  // namespace ws::test
