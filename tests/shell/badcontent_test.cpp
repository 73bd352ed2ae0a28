// SPDX-License-Identifier: GPL-3.0-or-later
// The program's store and panels over broken content packs: each either works or stops
// with a clear message, never crashes or hangs, and leaves the content files as they were.

#include "shell/formmain.h"

#include "fakes.h"
#include "games/wordppk.h"
#include "platform/qtservices.h"
#include "store/appfolder.h"
#include "store/appsettings.h"
#include "store/mdbtablereader.h"
#include "store/mdu_mycrypto.h"
#include "store/moduledb2.h"
#include "store/moduleplaysound.h"
#include "store/sdlaudiooutput.h"
#include "store/storeerror.h"
#include "study/effects/modtranseffects.h"
#include "study/readword.h"
#include "tempcontent.h"
#include "packer/wavfile.h"
#include "packer/worddatabases.h"

#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace ws::test {
namespace {

// Damages a temporary content folder in one way per row, then drives the main window over it with
// a fake clock, prompter and dialogs. The snapshot is taken after the damage, so the damaged files
// themselves are what must come through unchanged. A run either ends in a StoreError, whose text
// is compared with the row, or gets through the whole tour without one. Damage meant for the
// inside of a scrambled file is written plain and scrambled afterwards, so that it is still there
// once the program has unscrambled the file.
void ForEachFile(const QString& root, const QString& suffix, const std::function<void(QFile&)>& f) {
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.fileName().endsWith(suffix, Qt::CaseInsensitive)) f(file);
    }
}

void Truncate(const QString& path, qint64 size) { QFile::resize(path, size); }

// The ASSERT below returns from this helper only, which is why it must return void; the calling
// test runs on with the failure recorded.
void RandomBytes(const QString& path, qint64 size) {
    QByteArray data(static_cast<int>(size), Qt::Uninitialized);
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    QRandomGenerator gen(42);
    for (char& c : data) c = static_cast<char>(gen.generate() & 0xFF);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// An 8-bit mono tone of `seconds`, loud enough never to count as silence.
void WriteWav(const QString& path, int rate, int seconds) {
    // One byte is one sample here, so rate times seconds is the size: 8000 * 40 gives 320000
    // bytes. Widening the rate first keeps the product out of int.
    QByteArray data(qsizetype(rate) * seconds, '\0');
    // Unsigned 8-bit samples rest at 128, so 200 and 56 swing 72 to either side. A period is 16
    // samples, which is 500 Hz at a rate of 8000.
    for (qsizetype i = 0; i < data.size(); ++i) data[i] = char(i % 16 < 8 ? 200 : 56);
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(WavFile(1, 1, rate, 8, data));
}

// Rewrites one key=value line of the settings file and keeps the other lines in order. A null
// value drops the line, while an empty but non-null one would leave the key with nothing after it.
// A key that is not in the file is not added.
void ReplaceSetting(const QString& folder, const QString& key, const QString& value) {
    QFile f(folder + "/" + AppSettings::kFileName);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    // The same QFile is opened again for writing below, which works only once it is closed.
    f.close();
    QStringList kept;
    for (const QString& l : lines) {
        // The equals sign belongs to the match, so a longer key that begins with the same letters
        // is left alone.
        if (l.startsWith(key + "=")) {
            if (!value.isNull()) kept << key + "=" + value;
        } else {
            kept << l;
        }
    }
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(kept.join('\n').toUtf8());
}

// A unit with a 40-letter word and a section of 60 words, as book 2 unit 1.
void BigUnit(const QString& folder) {
    const AppFolder app(folder);
    // The new databases take their name and password from the folder's own settings, so the
    // program can open them without any change to the settings file.
    const AppSettings settings = AppSettings::Load(app);
    std::vector<WordEntry> words;
    // Replacing one letter by one keeps the length at 40: seven a's, a b, then 32 more a's.
    words.push_back({2, 1, 1, 0, QString(40, 'a').replace(7, 1, 'b'), QStringLiteral("很长的词")});
    for (int i = 0; i < 60; ++i)
        words.push_back({2, 1, 2, 0, QStringLiteral("word%1").arg(i), QStringLiteral("词%1").arg(i)});
    words.push_back({2, 1, 3, 1, QStringLiteral("last one"), QStringLiteral("最后")});
    const QString wordDb = app.Path(settings.WordDatabaseName + ".mdb");
    const QString settingsDb = app.Path("daradiraz.mdb");
    // The packed databases go first, so that the ones written below stand alone under these names.
    QFile::remove(app.Path(settings.WordDatabaseName + ".dae"));
    QFile::remove(app.Path("daradiraz.dae"));
    WriteWordDatabase(wordDb, words, settings.DatabasePassword);
    // Book 2, unit 1 is the only unit in the new word database, so the stored choice has to name
    // it for the window to open on these words.
    WriteSettingsDatabase(settingsDb, 2, 1, settings.DatabasePassword);
    mdu_MyCrypto crypto(app);
    crypto.DatabaseToScrambled(wordDb);
    crypto.DatabaseToScrambled(settingsDb);
}

// One way to break the content and the ending it should lead to. `mentions` is read only when
// `stops` is true, so the rows that keep working leave it empty.
struct Case {
    const char* name;
    std::function<void(const QString& folder)> damage;
    bool stops;              // ends with a StoreError message
    const char* mentions;    // a part of that message
    bool realAudio = false;  // the SDL output (dummy driver) instead of the recorder
};

class BadContent : public ::testing::TestWithParam<Case> {};

// Everything a child would touch on the first screen, the list, the game and its windows.
void UseEverything(FormMain& window, FakeTimeline& timeline) {
    window.Form_Initialize();
    window.show();
    QWidget* reader = window.ReadWord1;
    QTest::keyClick(reader, Qt::Key_Right);
    QTest::keyClick(reader, Qt::Key_Left);
    window.findChild<QPushButton*>("cmdWordList")->click();
    window.findChild<QPushButton*>("cmdGame")->click();
    // Five seconds pass on the fake clock without real waiting, so whatever the game has scheduled
    // in that time comes due before its help and hint are clicked.
    timeline.Advance(5000);
    // The two labels are clicked only if the game has them.
    if (auto* help = window.WordPPK1->findChild<QLabel*>("imgHelp"))
        QTest::mouseClick(help, Qt::LeftButton);
    if (auto* hint = window.WordPPK1->findChild<QLabel*>("cmdTip"))
        QTest::mouseClick(hint, Qt::LeftButton);
    window.findChild<QPushButton*>("cmdTest")->click();
    window.findChild<QPushButton*>("cmdReadWord")->click();
}

TEST_P(BadContent, WorksOrStopsWithAClearMessageAndLeavesTheFiles) {
    const Case& c = GetParam();
    TempContent content;
    c.damage(content.path());
    const auto before = content.Snapshot();

    QString message;
    {
        // The inner block ends the life of the window, databases and audio before the second
        // snapshot is taken.
        AppFolder folder(content.path());
        mdu_MyCrypto crypto(folder);
        FakeTimeline timeline;
        ClockRandom random;
        FakePrompter prompter;
        FakeUrlOpener urls;
        FakeModal modal;
        FakeAudio fakeAudio;
        // SDL reads this variable when its audio starts, so it is set before the output object
        // exists. The dummy driver needs no sound device.
        qputenv("SDL_AUDIODRIVER", "dummy");
        SdlAudioOutput sdlAudio;
        // The two branches have different types, and the cast gives the conditional a common one
        // to bind the reference to.
        AudioOutput& audio = c.realAudio ? static_cast<AudioOutput&>(sdlAudio) : fakeAudio;
        // One FakeTimeline fills four of the places, so those services share a single clock and
        // Advance moves them together.
        Services services{&timeline, &timeline, &random, &prompter, &urls,
                          &timeline, &timeline, &modal,  &audio};
        try {
            const AppSettings settings = AppSettings::Load(folder);
            MdbTableReader reader;
            ModuleDB2 db(folder, crypto, settings, reader, prompter, timeline);
            ModulePlaySound sound(folder, crypto, audio, timeline);
            modTransEffects effects(timeline, timeline, random);
            // Declared last, the window is destroyed first, also when an exception unwinds the
            // block, so what it refers to outlives it.
            FormMain window({db, sound, effects, folder, crypto, settings, services});
            UseEverything(window, timeline);
        } catch (const StoreError& e) {
            message = e.message();
        }
        // Reached after a stop as well as after a full run. A database left plain would otherwise
        // show up in the second snapshot as a changed set of names.
        crypto.ScrambleAllLeftPlain();  // what the program does before it stops
    }
    if (c.stops) {
        EXPECT_FALSE(message.isEmpty()) << c.name << ": expected a stop with a message";
        // The message has to name the file, key or setting at fault, not merely exist; letter case
        // is ignored.
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.mentions), Qt::CaseInsensitive))
            << c.name << ": " << message.toStdString();
    } else {
        EXPECT_TRUE(message.isEmpty()) << c.name << ": " << message.toStdString();
    }
    const auto after = content.Snapshot();
    // The names are compared first, because the loop below walks the old names only and would miss
    // an added file.
    EXPECT_EQ(after.keys(), before.keys()) << c.name;
    for (const QString& k : before.keys()) EXPECT_EQ(after.value(k), before.value(k)) << c.name << " " << k.toStdString();
}

// The first four rows break what the program cannot start without and expect a stop. The others
// spoil pictures, sounds or help text, or stretch the layout, and expect the tour to finish.
const Case kCases[] = {
    {"truncated word database",
     [](const QString& f) { Truncate(f + "/ljyword.dae", 10000); }, true, "ljyword"},
    {"random-bytes settings database",
     [](const QString& f) { RandomBytes(f + "/daradiraz.dae", 8192); }, true, "daradiraz"},
    {"wrong password", [](const QString& f) { ReplaceSetting(f, "DatabasePassword", "wrongpass"); },
     true, "password"},
    {"settings file without the word database key",
     [](const QString& f) { ReplaceSetting(f, "WordDatabaseName", QString()); }, true,
     "WordDatabaseName"},
    {"truncated pictures",
     [](const QString& f) { ForEachFile(f, ".pet", [](QFile& p) { Truncate(p.fileName(), 2000); }); },
     false, ""},
    {"sounds with a bad header",
     [](const QString& f) {
         ForEachFile(f, ".abw", [](QFile& s) {
             const QString path = s.fileName();
             RandomBytes(path, 3000);
             // Scrambling comes after the random bytes, so unscrambling gives those bytes back and
             // the sound code meets them as its header.
             mdu_MyCrypto::ScrambleFile(path);
         });
     },
     false, "", true},
    // Put in by hand: the packer cuts every recording to a few seconds.
    {"sounds of 40 seconds",
     [](const QString& f) {
         ForEachFile(f, ".abw", [](QFile& s) {
             const QString path = s.fileName();
             // At 8000 samples a second this is 320000 samples of real sound, so header and data
             // agree and only the length is unusual.
             WriteWav(path, 8000, 40);
             mdu_MyCrypto::ScrambleFile(path);
         });
     },
     false, "", true},
    {"sounds whose header claims two hours",
     [](const QString& f) {
         ForEachFile(f, ".abw", [](QFile& s) {
             const QString path = s.fileName();
             WriteWav(path, 8000, 1);
             QFile wav(path);
             // ReadWrite keeps the existing bytes, so only the four at offset 40 change.
             wav.open(QIODevice::ReadWrite);
             wav.seek(40);  // the data chunk's size
             // 8000 * 7200 is 57600000 bytes claimed, while the file holds 8000. WAV sizes are
             // little-endian, hence the conversion on any host.
             const quint32 twoHours = qToLittleEndian<quint32>(8000u * 7200u);
             wav.write(reinterpret_cast<const char*>(&twoHours), 4);
             // Closing flushes the new size to disk before the file is scrambled.
             wav.close();
             mdu_MyCrypto::ScrambleFile(path);
         });
     },
     false, "", true},
    {"help file of random bytes",
     [](const QString& f) { RandomBytes(f + "/AppPics/ppkhelp.txt", 5000); }, false, ""},
    {"a 40-letter word and a section of 60 words", BigUnit, false, ""},
};

INSTANTIATE_TEST_SUITE_P(Packs, BadContent, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "wrong password" becomes "wrong_password". Two rows must
                             // not turn into the same name.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

}  // namespace
}  // namespace ws::test
