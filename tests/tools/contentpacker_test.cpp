// SPDX-License-Identifier: GPL-3.0-or-later
#include "media_helpers.h"
#include "packer_helpers.h"

#include "packer/contentpacker.h"
#include "packer/wordpackcli.h"
#include "platform/version.h"

#include "storerig.h"
#include "tempcontent.h"

#include "store/mdu_mycrypto.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "filebytes.h"

#include <gtest/gtest.h>
#include <sndfile.h>

namespace ws::test {
namespace {

QByteArray Bytes(const QString& path) { return ReadBytesOrEmpty(path); }

void Put(const QString& path, const QByteArray& data) { PutFile(path, data); }

// The plain content of a scrambled file.
QByteArray Unscrambled(const QString& path, const QDir& scratch) {
    // One fixed name serves every call, so the bytes are returned and not the path. The old copy
    // has to go first, because QFile::copy does not overwrite an existing file and the previous
    // content would be read again.
    const QString copy = scratch.filePath(QStringLiteral("unscrambled"));
    QFile::remove(copy);
    QFile::copy(path, copy);
    // Scrambling is its own inverse, so running it over a scrambled file gives the plain bytes. It
    // works in place, which is why a copy is used and the pack stays as the build left it.
    mdu_MyCrypto::ScrambleFile(copy);
    return Bytes(copy);
}

// A recording the packer converts: a tone, 16-bit PCM.
void WriteTone(const QString& path) { ASSERT_TRUE(WriteSound(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, {8000, 1, 0.5, 200})); }

// Options for tests that are not about speech: a word without a recording is then counted as
// missing a sound instead of being synthesised, which keeps the voice folder predictable.
PackOptions Silent(const QString& password) {
    PackOptions o;
    o.password = password;
    o.speakMissing = false;
    return o;
}

// Lists files and folders at every depth, hidden ones included, as paths relative to the folder.
// Two such lists are compared to show that a step left nothing behind, so leaving out hidden
// entries would hide a leftover .wordpack- folder.
QStringList Entries(const QString& folder) {
    QStringList all;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) all << QDir(folder).relativeFilePath(it.next());
    // The iterator gives no fixed order. The plain sort is case-sensitive and puts capitals first,
    // so AppPics and Pics come before appvoice in the expected lists.
    all.sort();
    return all;
}

class Packing : public ::testing::Test {
protected:
    // Only the program's own content is written here. The word list is left to each test, and out_
    // is merely a name, so a test can also check that a failed build did not create it.
    void SetUp() override {
        src_ = dir_.path() + "/src";
        out_ = dir_.path() + "/out";
        app_ = src_ + "/app";
        WriteJpeg(Mk(app_ + "/Pics") + "/ljy.jpg", 0xFFEEEEEE);
        WriteWav(Mk(app_ + "/appvoice") + "/success.wav");
        WriteJpeg(Mk(app_ + "/AppPics") + "/Background1.jpg", 0xFF112233);
        Put(app_ + "/AppPics/ppkhelp.txt", "{\\rtf1 help}");
    }
    // Creates the folder with its parents and hands the path back, so that a file name can be
    // appended in the same expression and the folder exists before the file is written.
    static QString Mk(const QString& p) {
        QDir().mkpath(p);
        return p;
    }
    void Words(const QByteArray& tsv) { Put(src_ + "/words.tsv", tsv); }
    // Runs the command line inside the test process and returns its exit status. The streams are
    // collected in local strings, and a caller that passes no pointer simply drops that text; a
    // pointer's earlier content is replaced, not appended to.
    int Cli(const QStringList& args, QString* out = nullptr, QString* err = nullptr) {
        QString o, e;
        QTextStream so(&o), se(&e);
        const int code = WordpackCli(so, se, sampleApp_).Run(args);
        if (out) *out = o;
        if (err) *err = e;
        return code;
    }
    QTemporaryDir dir_;
    QString src_, out_, app_;
    // A folder that does not exist, so a build here has to find the program's content under
    // src/app. A test that wants the installed content points this elsewhere before it calls Cli.
    QString sampleApp_ = QStringLiteral("/nonexistent/share/wordstudy/app");
};

// The three words differ in what they have: apple has a picture and a sound, cat only a sound,
// good morning neither. That gives 1 picture copied and 2 missing, and 2 sounds converted and 1
// missing, each adding up to 3 words. The list also uses CR LF line ends.
TEST_F(Packing, WritesTheWholeContentFolder) {
    Words(WordsTsv({{1, 1, 1, 0, "apple", QString::fromUtf8("苹果")},
                    {1, 1, 2, 0, "cat", QString::fromUtf8("猫")},
                    {1, 1, 3, 2, "good morning", QString::fromUtf8("早上好")}},
                   "\r\n"));
    WriteJpeg(src_ + "/apple.jpg", 0xFFFF0000);
    WriteTone(src_ + "/apple.wav");
    WriteTone(src_ + "/cat.wav");

    QString out, err;
    ASSERT_EQ(Cli({"build", src_, out_, "--password", "pass word", "--no-speak"}, &out, &err), 0) << err.toStdString();
    EXPECT_TRUE(out.startsWith("Packed 3 word(s) in 1 unit(s) into " + out_ + " (")) << out.toStdString();
    EXPECT_TRUE(out.endsWith(" kB).\nPictures: 0 converted, 1 copied, 2 missing.\n"
                             "Sounds: 2 converted, 0 synthesised, 1 missing.\n")) << out.toStdString();
    // The password goes into wordstudy.ini, which is checked further down, but must not show up on
    // either stream.
    EXPECT_FALSE((out + err).contains("pass word"));
    // The whole tree is compared, so an extra file fails the test just as a missing one does. Good
    // morning has no media and therefore no entry under Pics or voice.
    EXPECT_EQ(Entries(out_), (QStringList{"AppPics", "AppPics/Background1.jpg", "AppPics/ppkhelp.txt", "Pics",
                                          "Pics/apple.pet", "Pics/ljy.jpg", "appvoice", "appvoice/success.wav",
                                          "daradiraz.dae", "ljyword.dae", "voice", "voice/apple.abw",
                                          "voice/cat.abw", "wordpack-report.txt", "wordstudy.ini"}));
    const QDir scratch(dir_.path());
    EXPECT_EQ(Unscrambled(out_ + "/Pics/apple.pet", scratch), Bytes(src_ + "/apple.jpg"));
    // The unscrambled copy equals the source picture; this second check makes sure that the file
    // in the pack was really scrambled and not just copied.
    EXPECT_NE(Bytes(out_ + "/Pics/apple.pet"), Bytes(src_ + "/apple.jpg"));
    const Wav cat = ParseWav(Unscrambled(out_ + "/voice/cat.abw", scratch));
    EXPECT_TRUE(cat.pcm16);
    EXPECT_EQ(cat.rate, 8000);
    // The program's own pictures are copied byte for byte and stay plain, unlike the pictures of
    // the words.
    EXPECT_EQ(Bytes(out_ + "/Pics/ljy.jpg"), Bytes(app_ + "/Pics/ljy.jpg"));
    // The length is given because the header starts with a zero byte and a plain C string would
    // end there: 4 bytes and the 15 letters of the name make 19.
    EXPECT_TRUE(Unscrambled(out_ + "/ljyword.dae", scratch).startsWith(QByteArray("\0\1\0\0Standard Jet DB", 19)));
    // Keeping only the lines with an equals sign leaves section headings and blank lines out of
    // the comparison, but the order of the settings still counts.
    EXPECT_EQ(QString::fromUtf8(Bytes(out_ + "/wordstudy.ini")).split('\n').filter("=").join('\n'),
              "WordDatabaseName=ljyword\nDatabasePassword=pass word\n"
              "MakerHomePage=https://qhedu.test/\nMakerWebHost=qhedu.test");

    // Read back through the program's own store; afterwards only scrambled files remain.
    const QStringList before = Entries(out_);
    ASSERT_EQ(Cli({"show", out_}, &out, &err), 0) << err.toStdString();
    EXPECT_EQ(out, QString::fromUtf8("Book 1, Unit 1\nSection 1\napple\t苹果\t0\nSection 2\ncat\t猫\t0\n"
                                     "Section 3\ngood morning\t早上好\t2\n"));
    EXPECT_EQ(Entries(out_), before);
}

TEST_F(Packing, MatchesMediaWithoutRegardToCaseAndSharesThemBetweenSpellings) {
    Words(WordsTsv({{1, 1, 1, 0, "Apple", "a"}, {1, 1, 2, 0, "apple", "b"}, {1, 1, 3, 0, "Cat", "c"}}));
    WriteJpeg(src_ + "/APPLE.JPG", 0xFFFF0000);
    WriteTone(src_ + "/apple.Wav");
    WriteJpeg(src_ + "/cat.jpg", 0xFF00FF00);
    const PackResult r = ContentPacker(sampleApp_).Build(src_, out_, Silent("pw"));
    ASSERT_TRUE(r.ok()) << r.errors.join('\n').toStdString();
    EXPECT_EQ(QDir(out_ + "/Pics").entryList(QDir::Files, QDir::Name), (QStringList{"Apple.pet", "Cat.pet", "ljy.jpg"}));
    EXPECT_EQ(QDir(out_ + "/voice").entryList(QDir::Files), QStringList{"Apple.abw"});
    EXPECT_EQ(Unscrambled(out_ + "/Pics/Apple.pet", QDir(dir_.path())), Bytes(src_ + "/APPLE.JPG"));
    ASSERT_EQ(r.warnings.size(), 1);
    EXPECT_TRUE(r.warnings[0].endsWith("/words.tsv:3: \"apple\" is also in book 1 unit 1 section 1, on line 2; "
                                       "both show one picture and play one sound"))
        << r.warnings[0].toStdString();
    EXPECT_EQ(r.lists.back().what, "word(s) without a sound");
    EXPECT_EQ(r.lists.back().words, QStringList{"Cat"});
}

// Needs a file system that tells cat.jpg from CAT.JPG; elsewhere the second write would replace
// the first and there would be nothing to warn about.
TEST_F(Packing, WarnsAboutFilesThatDifferOnlyInLetterCase) {
    Words(WordsTsv({{1, 1, 1, 0, "cat", "a"}}));
    WriteJpeg(src_ + "/cat.jpg", 0xFF000000);
    WriteJpeg(src_ + "/CAT.JPG", 0xFFFFFFFF);
    const PackResult r = ContentPacker(sampleApp_).Build(src_, out_, Silent("pw"));
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.warnings.contains("CAT.JPG and cat.jpg differ only in letter case; CAT.JPG is used"))
        << r.warnings.join('\n').toStdString();
}

// Three entries beside the output folder share the .wordpack- prefix: an abandoned folder, a
// folder under lock and an ordinary file. Only the first may go, so the packer cannot decide by
// the name alone.
TEST_F(Packing, RemovesTheStagingFoldersOfKilledRunsButNotOneInUse) {
    Words(WordsTsv({{1, 1, 1, 0, "apple", "a"}}));
    Put(dir_.path() + "/.wordpack-Ab12Cd/Pics/apple.pet", QByteArray(1000, 'x'));  // left by a killed run
    Put(dir_.path() + "/.wordpack-keepme/Pics/x", "x");
    Put(dir_.path() + "/.wordpack-notes.txt", "a file, not a staging folder");
    // A running packer holds its folder locked.
    const int held = ::open(QFile::encodeName(dir_.path() + "/.wordpack-keepme").constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    // The lock is taken on the folder itself through a read-only descriptor, and it lasts until
    // that descriptor is closed. It therefore has to stay open until the build below has finished.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // The lock belongs to the open file description; a child process holds another one.
    ToolRun probe = RunTool("flock", {"-n", "-E", "7", dir_.path() + "/.wordpack-keepme", "true"});
    // The flock tool is told to exit with 7 when the lock is taken. This proves that the lock is
    // visible to another process before the build is judged by it.
    EXPECT_EQ(probe.exitCode, 7);
    ASSERT_TRUE(ContentPacker(sampleApp_).Build(src_, out_, Silent("pw")).ok());
    ::close(held);
    QStringList left = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, (QStringList{".wordpack-keepme", ".wordpack-notes.txt", "out", "src"}));
}

// Each case breaks one thing and must fail with the matching error as the first one. The tree is
// listed before and after the build, from the folder that also holds the output folder, so a
// staging folder left beside it would be noticed too.
TEST_F(Packing, WritesNothingWhenAnythingIsWrong) {
    struct Case {
        const char* what;
        QByteArray words;
        bool outExists;
        QString password;
        QString error;  // contained in the first error
    };
    const QByteArray good = WordsTsv({{1, 1, 1, 0, "apple", "a"}});
    const std::vector<Case> cases = {
        {"bad word list", QByteArray("Book\tUnit\tSection\tComposition\tEnglish\tChinese\n1\t1\t9\t0\tapple\tx\n"),
         false, "pw", "words.tsv:2: Section \"9\""},
        {"output folder not empty", good, true, "pw", "already exists and is not an empty folder"},
        {"password too long", good, false, QString(21, 'x'), "the password must be 1 to 20 characters"},
        {"password with a line break", good, false, "a\nb", "the password must be 1 to 20 characters"},
    };
    for (const Case& c : cases) {
        // The case with an existing output folder leaves keep.txt there, and without this the
        // cases after it would fail for that reason instead of their own.
        QDir(out_).removeRecursively();
        Words(c.words);
        if (c.outExists) Put(out_ + "/keep.txt", "mine");
        // Taken after the case has set up its files, so that only what the build itself adds or
        // removes can make a difference.
        const QStringList before = Entries(dir_.path());
        const PackResult r = ContentPacker(sampleApp_).Build(src_, out_, c.password);
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_TRUE(r.errors.front().contains(c.error)) << c.what << ": " << r.errors.front().toStdString();
        EXPECT_EQ(Entries(dir_.path()), before) << c.what;
    }
}

// A real build killed while it writes leaves its staging folder; the next build removes it.
TEST_F(Packing, AKilledBuildsStagingFolderGoesWithTheNextBuild) {
    // The program has to run as a process of its own here, since SIGKILL would otherwise end the
    // test. It also gives no chance to clean up, which is what leaves the folder behind.
    const QString wordpack = QStringLiteral(WS_BINARY_DIR "/bin/wordpack");
    ASSERT_TRUE(QFileInfo(wordpack).isExecutable()) << wordpack.toStdString();
    Words(WordsTsv(ManyWords(3000)));  // every word spoken: seconds of work
    QProcess run;
    run.start(wordpack, {"build", src_, out_});
    ASSERT_TRUE(run.waitForStarted());
    auto staging = [&] {
        return QDir(dir_.path()).entryList({".wordpack-*"}, QDir::Dirs | QDir::Hidden);
    };
    // Killed once the build has written into its staging folder.
    const auto written = [&] {
        const QStringList folders = staging();
        return !folders.isEmpty() &&
               !QDir(dir_.filePath(folders.first())).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };
    QElapsedTimer waited;
    waited.start();
    while (!written() && waited.elapsed() < 20000) QThread::msleep(5);
    // The wait ends either when files appear or after 20 seconds, so the condition is asked once
    // more to tell the two apart.
    ASSERT_TRUE(written()) << "no staging folder with files in it";
    ASSERT_EQ(run.state(), QProcess::Running) << "finished before it could be killed";
    ::kill(static_cast<pid_t>(run.processId()), SIGKILL);
    run.waitForFinished();
    const QStringList left = staging();
    ASSERT_EQ(left.size(), 1);
    // The output folder does not exist yet at this point, so a killed build leaves no half-written
    // pack under the name the teacher asked for.
    EXPECT_FALSE(QFileInfo::exists(out_));

    Words(WordsTsv({{1, 1, 1, 0, "apple", "a"}}));
    ASSERT_TRUE(ContentPacker(sampleApp_).Build(src_, out_, Silent("pw")).ok());
    EXPECT_TRUE(staging().isEmpty());
}

// In the first case book 1 unit 1 is chosen although book 0 sorts before it. In the second it is
// absent, and the lowest book and then the lowest unit win: of 2/5, 0/7 and 0/4 that is 0/4, not
// the entry listed first.
TEST_F(Packing, StudiesBookOneUnitOneOrElseTheFirstUnitOfTheList) {
    struct Case {
        std::vector<WordEntry> words;
        int16_t book, unit;
    };
    const std::vector<Case> cases = {
        {{{2, 1, 1, 0, "a", "x"}, {1, 1, 1, 0, "b", "x"}, {0, 3, 1, 0, "c", "x"}}, 1, 1},
        {{{2, 5, 1, 0, "a", "x"}, {0, 7, 1, 0, "b", "x"}, {0, 4, 1, 0, "c", "x"}}, 0, 4},
    };
    for (const Case& c : cases) {
        QDir(out_).removeRecursively();
        Words(WordsTsv(c.words));
        const PackResult r = ContentPacker(sampleApp_).Build(src_, out_, "pw");
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(std::make_pair(r.book, r.unit), std::make_pair(c.book, c.unit));
        QString out;
        ASSERT_EQ(Cli({"show", out_}, &out), 0);
        // The choice is also read back with show, which proves that it was stored in the pack and
        // not only reported in the result.
        EXPECT_TRUE(out.startsWith(QStringLiteral("Book %1, Unit %2\n").arg(c.book).arg(c.unit))) << out.toStdString();
    }
}

TEST_F(Packing, GeneratesAPasswordItNeverPrints) {
    Words(WordsTsv(ManyWords(1000)));
    QString out, err;
    ASSERT_EQ(Cli({"build", src_, out_, "--no-speak"}, &out, &err), 0);
    const QString ini = QString::fromUtf8(Bytes(out_ + "/wordstudy.ini"));
    // Nine lower-case letters up to the end of the line: a longer password or another character
    // makes the match fail. The captured text is then searched for in the output.
    const auto m = QRegularExpression("DatabasePassword=([a-z]{9})\n").match(ini);
    ASSERT_TRUE(m.hasMatch()) << ini.toStdString();
    EXPECT_TRUE(out.startsWith("Packed 1000 word(s) in 210 unit(s)")) << out.toStdString();
    EXPECT_FALSE((out + err).contains(m.captured(1)));
    QDir(out_).removeRecursively();
    ASSERT_EQ(Cli({"build", src_, out_, "--no-speak"}), 0);
    // A second build from the same source must get another password, so it cannot be a constant or
    // be derived from the word list.
    EXPECT_FALSE(QString::fromUtf8(Bytes(out_ + "/wordstudy.ini")).contains(m.captured(1)));
}

TEST_F(Packing, SelectStoresAUnitThatHasWordsAndRefusesOneWithout) {
    Words(WordsTsv({{1, 1, 1, 0, "apple", "a"}, {3, 2, 2, 1, "pear", "b"}}));
    ASSERT_EQ(Cli({"build", src_, out_}), 0);
    QString out, err;
    ASSERT_EQ(Cli({"select", out_, "--book", "3", "--unit", "2"}, &out, &err), 0) << err.toStdString();
    ASSERT_EQ(Cli({"show", out_}, &out), 0);
    // All three sections get a heading, also when they have no words in the chosen unit.
    EXPECT_EQ(out, "Book 3, Unit 2\nSection 1\nSection 2\npear\tb\t1\nSection 3\n");

    // The refusals that follow differ: book 4 is a possible value without words and gives status
    // 1, while book 7 gives 2, the status of a usage error. The settings bytes are kept to show
    // that the first refusal changes nothing.
    const QByteArray settings = Bytes(out_ + "/daradiraz.dae");
    EXPECT_EQ(Cli({"select", out_, "--book", "4", "--unit", "1"}, &out, &err), 1);
    EXPECT_TRUE(err.contains("book 4 unit 1 has no words")) << err.toStdString();
    EXPECT_EQ(Bytes(out_ + "/daradiraz.dae"), settings);
    EXPECT_EQ(Cli({"select", out_, "--book", "7", "--unit", "1"}), 2);
    // After the commands neither database may remain under its .mdb name; only the scrambled .dae
    // files belong in the pack.
    EXPECT_FALSE(QFile::exists(out_ + "/daradiraz.mdb"));
    EXPECT_FALSE(QFile::exists(out_ + "/ljyword.mdb"));
}

TEST_F(Packing, UsesTheInstalledApplicationContentWithoutAnAppFolder) {
    QDir(app_).rename(app_, dir_.path() + "/share/wordstudy/app");
    sampleApp_ = dir_.path() + "/share/wordstudy/app";
    Words(WordsTsv({{1, 1, 1, 0, "apple", "a"}}));
    ASSERT_EQ(Cli({"build", src_, out_}), 0);
    EXPECT_TRUE(QFile::exists(out_ + "/AppPics/ppkhelp.txt"));
    EXPECT_TRUE(QFile::exists(out_ + "/appvoice/success.wav"));
}

// Status 0 stands for a request for help and 2 for a command line that cannot be used. Help wins
// over other mistakes: build -h a lacks its output folder and still gives 0. The folder names need
// not exist, because each of these calls ends before one is used.
TEST(WordpackCli, HelpAndBadUsage) {
    struct Case {
        QStringList args;
        int code;
    };
    for (const Case& c : std::vector<Case>{{{"--help"}, 0}, {{}, 2}, {{"pack"}, 2}, {{"build", "a"}, 2},
                                           {{"build", "a", "b", "--password"}, 2}, {{"show"}, 2},
                                           {{"select", "out", "--book", "1"}, 2},
                                           {{"build", "a", "b", "--fit", "stretch"}, 2},
                                           {{"build", "a", "b", "--voice"}, 2},
                                           {{"build", "a", "b", "--max-seconds", "0"}, 2},
                                           {{"build", "a", "b", "--max-seconds=31"}, 2},
                                           {{"build", "a", "b", "--max-seconds", "2.5"}, 2},
                                           {{"build", "a", "b", "--book", "1"}, 2},
                                           {{"list", "--replace"}, 2},
                                           {{"-qx"}, 2},
                                           {{"show", "a", "b"}, 2},
                                           {{"build", "-h", "a"}, 0},
                                           {{"help"}, 0}}) {
        QString o, e;
        QTextStream so(&o), se(&e);
        EXPECT_EQ(WordpackCli(so, se, QString()).Run(c.args), c.code) << c.args.join(' ').toStdString();
        if (c.code == 0) {
            EXPECT_TRUE(o.contains("wordpack build SRC OUT [--password PW]"));
            continue;
        }
        // A usage error is two lines: what was wrong, and where the whole help is.
        EXPECT_TRUE(o.isEmpty()) << o.toStdString();
        const QStringList lines = e.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2) << e.toStdString();
        EXPECT_TRUE(lines[0].startsWith("wordpack: ")) << e.toStdString();
        EXPECT_EQ(lines[1], "Try \"wordpack --help\" for more information.");
    }
}

// The allowed values of the columns as the README's table gives them are the ones --help gives.
TEST(WordpackCli, HelpAndReadmeAgreeOnTheColumnValues) {
    QFile readme(QStringLiteral(WS_SOURCE_DIR "/tools/wordpack/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    for (const char* column : {"Book", "Unit", "Composition"}) {
        // Takes the third cell of the column's row in the README table; the second cell may hold
        // any text without a bar.
        const auto row = QRegularExpression(QStringLiteral("\\| `%1` \\|[^|]*\\| ([^|]+) \\|").arg(column)).match(text);
        ASSERT_TRUE(row.hasMatch()) << column;
        const QString range = row.captured(1).trimmed();  // "0 to 32767"
        const auto help = QRegularExpression(QStringLiteral("\\n  %1 +([^\\n]*)").arg(column)).match(WordpackCli::Usage());
        ASSERT_TRUE(help.hasMatch()) << column;
        // For a range of 0 to 32767, the last word, 32767, and below it the first, 0, are looked
        // up in the help text. The wording between them may differ.
        EXPECT_TRUE(help.captured(1).contains(range.section(' ', -1))) << column << ": " << help.captured(1).toStdString()
                                                                      << " / " << range.toStdString();
        EXPECT_TRUE(help.captured(1).contains(range.section(' ', 0, 0))) << column;
    }
}

}  // namespace
}  // namespace ws::test

namespace ws::test {
namespace {

// SRC and OUT stand for the fixture's folders.
struct CliRow {
    const char* name;
    QStringList args;
    int code;
    QString out;     // stdout contains it; empty: stdout stays empty
    QString errHas;  // stderr contains it; empty: nothing but warnings there
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages
// instead of the bytes of the struct.
void PrintTo(const CliRow& row, std::ostream* os) { *os << row.name; }

class PackingCommandLine : public Packing, public ::testing::WithParamInterface<CliRow> {};

// Scripts read the results on stdout and find every error line by the program's name.
TEST_P(PackingCommandLine, StreamsAndExitStatus) {
    const CliRow& row = GetParam();
    Words(WordsTsv({{1, 1, 1, 0, "apple", "a"}}));
    QStringList args;
    // The temporary paths are not known when the table of rows is built, so the placeholders are
    // replaced here. Only an argument that is exactly SRC or OUT is replaced.
    for (const QString& a : row.args) args << (a == "SRC" ? src_ : a == "OUT" ? out_ : a);
    QString out, err;
    EXPECT_EQ(Cli(args, &out, &err), row.code) << err.toStdString();
    EXPECT_TRUE(row.out.isEmpty() ? out.isEmpty() : out.contains(row.out)) << out.toStdString();
    EXPECT_TRUE(err.contains(row.errHas)) << err.toStdString();
    for (const QString& line : err.split('\n', Qt::SkipEmptyParts)) {
        if (line.contains("error")) {
            EXPECT_TRUE(line.startsWith("wordpack: ")) << line.toStdString();
        }
        // A warning's list of words follows it one word to an indented line.
        if (row.code == 0 && row.out.isEmpty() && !line.startsWith("warning: ") && !line.startsWith("  ")) {
            ADD_FAILURE() << "not a warning: " << line.toStdString();
        }
    }
}

// The line end is part of the expected text, so a version that merely starts the same way does not
// match.
const QString kWordpackVersion = QStringLiteral("wordpack ") + QString::fromLatin1(ProgramVersion()) + '\n';

// Apple has no picture and no sound here, so a build without speech always has something to warn
// about. BuildFailing names the source as its own output, a folder that is not empty. The password
// -q must be taken as a value; read as the quiet switch it would suppress the summary that the row
// expects.
INSTANTIATE_TEST_SUITE_P(
    Cli, PackingCommandLine,
    ::testing::Values(
        CliRow{"Version", {"--version"}, 0, kWordpackVersion, {}},
        CliRow{"QuietBuildKeepsOnlyTheWarnings", {"build", "SRC", "OUT", "--no-speak", "--quiet"}, 0, {}, "warning: "},
        CliRow{"QuietBeforeTheCommand", {"-q", "build", "SRC", "OUT", "--no-speak"}, 0, {}, {}},
        CliRow{"APasswordCalledQIsNoSwitch", {"build", "SRC", "OUT", "--password", "-q", "--no-speak"}, 0, "Packed 1 word(s)", {}},
        CliRow{"QuietInstallSaysNothing", {"install", "OUT", "--quiet"}, 1, {}, "wordpack: error: "},
        CliRow{"ShowOfAMissingFolder", {"show", "OUT"}, 1, {}, "wordpack: error: "},
        CliRow{"SelectOfAMissingFolder", {"select", "OUT", "--book", "1", "--unit", "1"}, 1, {}, "wordpack: error: "},
        CliRow{"BuildFailing", {"build", "SRC", "SRC", "--no-speak"}, 1, {}, "wordpack: error: "},
        CliRow{"BundledShortOptions", {"-qV"}, 0, kWordpackVersion, {}},
        CliRow{"ValuesAfterAnEqualsSign", {"build", "SRC", "OUT", "--no-speak", "--password=abc", "--fit=cover"}, 0,
               "Packed 1 word(s)", {}},
        CliRow{"TheLaterOfSpeakAndNoSpeakWins", {"build", "SRC", "OUT", "--speak-missing", "--no-speak", "-q"}, 0, {}, {}},
        // After `--` an argument is a folder, also when it looks like an option.
        CliRow{"DoubleDashEndsTheOptions", {"show", "--", "--quiet"}, 1, {}, "wordpack: error: "},
        CliRow{"QuietBundledAfterTheCommand", {"build", "SRC", "OUT", "-q", "--no-speak"}, 0, {}, {}}),
    [](const ::testing::TestParamInfo<CliRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ws::test
