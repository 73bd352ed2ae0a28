// SPDX-License-Identifier: GPL-3.0-or-later
// A teacher's folder as free picture collections and phones fill it: each kind of file that
// used to be lost without a word is packed, or named in a warning; every list is whole.
#include "media_helpers.h"
#include "packer_helpers.h"

#include "packer/contentpacker.h"
#include "packer/pictureconverter.h"
#include "packer/wordpackcli.h"

#include "storerig.h"

#include "store/appfolder.h"
#include "store/mdu_mycrypto.h"
#include "study/picturebox.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "filebytes.h"

#include <gtest/gtest.h>
#include <sndfile.h>

namespace ws::test {
namespace {

// Encodes in memory, so a case table can hold the bytes of a picture before any folder exists.
QByteArray Png(const QImage& image) {
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    QImageWriter(&b, "png").write(image);
    return out;
}

QImage Plain(int w, int h, QColor c) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

// The converter's output is JPEG, which shifts colours a little, so each channel may differ by the
// tolerance. Blue (30, 30, 220) read back as (38, 27, 210) differs by 8, 3 and 10 and passes;
// against red (220, 30, 30) the first channel is 190 away and fails.
bool Near(QColor a, QColor b, int tolerance = 24) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// 40 x 26 is a tenth of the 400 x 260 box in both directions, so the rectangle fills the box
// without a margin. The small size brings no warning, unlike the 120 x 80 PNG among the cases,
// since a drawing can be scaled up without blurring.
const QByteArray kSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="26" viewBox="0 0 40 26">
<rect x="0" y="0" width="40" height="26" fill="#1e1edc"/></svg>)svg";
// A filter Qt SVG does not draw: Qt's parser complains, the rest of the drawing stands.
const QByteArray kSvgWithFilter = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="260">
<filter id="f"><feGaussianBlur stdDeviation="2"/></filter>
<rect x="0" y="0" width="400" height="260" fill="#1e1edc" filter="url(#f)"/></svg>)svg";

// Gives each test a fresh source folder and an output path beside it. A test adds its own files to
// src_ first and then calls Pack, which writes the word list and builds in this process; Shown and
// HasSound look at what arrived in out_.
class TeacherFolder : public ::testing::Test {
protected:
    void SetUp() override {
        src_ = dir_.path() + "/src";
        out_ = dir_.path() + "/out";
        MakeTeacherSource(src_);
    }
    PackResult Pack(const std::vector<WordEntry>& words) {
        PutFile(src_ + "/words.tsv", WordsTsv(words));
        PackOptions options;
        // With no speech made for missing sounds, a voice file in the output means that a
        // recording was found.
        options.speakMissing = false;
        return ContentPacker(QString()).Build(src_, out_, options);
    }
    QImage Shown(const QString& word) {
        return ShownPicture(out_, word);
    }
    // The voice file carries the word as the list spells it, marks included: "A frog." is looked
    // for as "A frog..abw", though its recording is "A frog.wav".
    bool HasSound(const QString& word) const { return QFileInfo::exists(out_ + "/voice/" + word + ".abw"); }
    QTemporaryDir dir_;
    QString src_, out_;
};

struct FolderCase {
    const char* name;
    QString english;
    std::vector<std::pair<QString, QByteArray>> files;
    QString warning;    // one warning contains it; empty: no warning at all
    // A default QColor is invalid, so a case that writes {} here expects no picture.
    QColor shown;       // the middle of the packed picture; invalid: no picture
    bool sound = false; // a recording was found
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

// TeacherFolder already derives from testing::Test, and TestWithParam would bring in a second copy
// of that base. WithParamInterface adds the parameter alone.
class TeacherFolderCases : public TeacherFolder, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(TeacherFolderCases, IsPackedOrNamed) {
    const FolderCase& c = GetParam();
    for (const auto& [name, bytes] : c.files) PutFile(src_ + "/" + name, bytes);
    // The recording's name has no closing mark, so "A frog." and "A frog !" must both find it by
    // leaving theirs out.
    if (c.sound) ASSERT_TRUE(WriteSound(src_ + "/A frog.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, {}));
    const PackResult r = Pack({{1, 1, 1, 1, c.english, "x"}});
    ASSERT_TRUE(r.ok()) << r.errors.join('\n').toStdString();
    // An empty warning demands silence, not just the absence of one message. A word with no
    // picture file at all passes this too: it goes into the lists, not the warnings.
    if (c.warning.isEmpty())
        EXPECT_TRUE(r.warnings.isEmpty()) << r.warnings.join('\n').toStdString();
    else
        EXPECT_EQ(r.warnings.filter(c.warning).size(), 1) << r.warnings.join('\n').toStdString();
    const QImage shown = Shown(c.english.trimmed());
    if (!c.shown.isValid()) {
        EXPECT_TRUE(shown.isNull());
    } else {
        // The size is checked first, because (200, 130) is the middle of a 400 x 260 picture and
        // nothing else.
        ASSERT_EQ(shown.size(), QSize(400, 260));
        EXPECT_TRUE(Near(shown.pixelColor(200, 130), c.shown)) << shown.pixelColor(200, 130).name().toStdString();
    }
    EXPECT_EQ(HasSound(c.english.trimmed()), c.sound);
    // An unreadable file is named, so the word is not also listed as one without a picture.
    const auto& noPicture = r.lists.front();
    // The first list holds the words without a picture. "owl" comes with no files and must be in
    // it; "pen" comes with a broken pen.png, has its own warning and must not be.
    EXPECT_EQ(noPicture.words.contains(c.english.trimmed()), c.files.empty());
}

// kBlue is the fill of the drawings above: #1e1edc is 30, 30, 220. Red marks a picture that must
// lose or win against a blue one.
const QColor kBlue(30, 30, 220), kRed(220, 30, 30);

// In TheNameWithTheMarkWins both files fit the phrase "A frog.": "A frog..png" is the phrase with
// its mark plus the extension, so its red must show, not the blue of "A frog.png". The last
// argument turns the case name into the test name; googletest accepts only letters, digits and
// underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TeacherFolderCases,
    ::testing::Values(
        FolderCase{"Svg", "hat", {{"hat.svg", kSvg}}, "", kBlue},
        FolderCase{"SvgQtCannotDrawWholeStillShows", "cap", {{"cap.svg", kSvgWithFilter}}, "", kBlue},
        FolderCase{"BrokenSvg", "kite", {{"kite.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect"}},
                   "kite.svg: cannot be read here: ", {}},
        FolderCase{"FormatNothingReads", "bag", {{"bag.HEIC", "ftypheic"}},
                   "bag.HEIC: cannot be read here: no reader for .heic pictures; save it as PNG or JPEG", {}},
        FolderCase{"BrokenPng", "pen", {{"pen.png", "\x89PNG\r\n\x1a\n garbage"}},
                   "pen.png is not a picture this packer can read", {}},
        FolderCase{"PhraseWithoutItsMark", "A frog.", {{"A frog.png", Png(Plain(400, 260, kBlue))}}, "", kBlue, true},
        FolderCase{"PhraseWithBlankBeforeItsMark", "A frog !", {{"a frog.png", Png(Plain(400, 260, kBlue))}}, "", kBlue, true},
        FolderCase{"TheNameWithTheMarkWins", "A frog.",
                   {{"A frog..png", Png(Plain(400, 260, kRed))}, {"A frog.png", Png(Plain(400, 260, kBlue))}}, "",
                   kRed, true},
        FolderCase{"TinyPicture", "ant", {{"ant.png", Png(Plain(120, 80, kBlue))}},
                   "ant.png is only 120 x 80 pixels, much smaller than the 400 x 260 picture box; it will look blurred",
                   kBlue},
        FolderCase{"MissingPicture", "owl", {}, "", {}},
        // A file matches its word as dictation matches the child's typing.
        FolderCase{"FullWidthLetters", QString::fromUtf8("\uFF42\uFF55\uFF53"), {{"bus.png", Png(Plain(400, 260, kBlue))}}, "", kBlue},
        FolderCase{"FullWidthBlank", QString::fromUtf8("ice\u3000cream"), {{"ice cream.png", Png(Plain(400, 260, kBlue))}}, "", kBlue},
        FolderCase{"CurlyApostrophe", QString::fromUtf8("I\u2019m sorry."), {{"I'm sorry.png", Png(Plain(400, 260, kBlue))}}, "", kBlue},
        // An SVG is drawn from itself alone: entities and outside style sheets are not read.
        FolderCase{"SvgDeclaringEntities", "lamb",
                   {{"lamb.svg", "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;\">]>"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"26\"><text>&b;</text></svg>"}},
                   "lamb.svg: cannot be read here: it declares entities, which the packer does not read", {}},
        FolderCase{"SvgWithAnOutsideStyleSheet", "cow",
                   {{"cow.svg", "<?xml-stylesheet href=\"/etc/cow.css\"?><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" "
                                "height=\"26\"><style>@import url(/etc/more.css); rect { fill: #1e1edc }</style>"
                                "<rect width=\"40\" height=\"26\"/><circle r=\"1\" style=\"fill: url(/etc/paint.svg#p)\"/></svg>"}},
                   "cow.svg names files outside itself (href=\"/etc/cow.css\", @import url(/etc/more.css);, /etc/paint.svg#p)", kBlue}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

TEST_F(TeacherFolder, TheSameEnglishInTwoUnitsIsNamedWithBothLines) {
    const PackResult r = Pack({{1, 1, 1, 0, "apple", "a"}, {1, 2, 1, 0, "Apple", "b"}, {1, 2, 3, 0, "pear", "c"}});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.warnings, QStringList{src_ + "/words.tsv:3: \"Apple\" is also in book 1 unit 1 section 1, on line 2; "
                                              "both show one picture and play one sound"});
}

// Thirty missing pictures, one of them a phrase with a comma: every list is whole and one word
// to a line, on the console cut after its first lines, in the report whole.
TEST_F(TeacherFolder, ListsAreWholeOneWordToALine) {
    // The phrase stands first in the file although its section is 3, and the lists are expected to
    // start with it. With word01 to word29 from the loop that makes 30 entries.
    std::vector<WordEntry> words{{1, 1, 3, 1, "Yes, please.", "好的"}};
    QStringList names{"Yes, please."};
    for (int i = 1; i < 30; ++i) {
        words.push_back({1, 1, 1, 0, QStringLiteral("word%1").arg(i, 2, 10, QLatin1Char('0')), "x"});
        names << words.back().English;
    }
    PutFile(src_ + "/words.tsv", WordsTsv(words));
    QString out, err;
    QTextStream so(&out), se(&err);
    ASSERT_EQ(WordpackCli(so, se, QString()).Run({"build", src_, out_, "--no-speak"}), 0) << err.toStdString();
    // Both streams are still alive here, so their text is flushed into the strings before err is
    // read.
    so.flush();
    se.flush();

    QStringList listed;
    const QStringList console = err.split('\n');
    const int at = console.indexOf("warning: 30 word(s) without a picture:");
    ASSERT_GE(at, 0) << err.toStdString();
    // The list is the run of indented lines under its heading; it ends at the first line without
    // the indent. Two blanks are cut off so that the words compare as they are.
    for (int i = at + 1; i < console.size() && console[i].startsWith("  "); ++i) listed << console[i].mid(2);
    // 30 words with "20 more" left over means 10 shown, so the literal 20 goes with a
    // kConsoleLines of 10 and must change with it.
    EXPECT_EQ(listed, names.mid(0, PackReport::kConsoleLines) +
                          QStringList{"… and 20 more, all of them in wordpack-report.txt"});
    EXPECT_TRUE(err.contains("The whole report: " + out_ + "/wordpack-report.txt")) << err.toStdString();

    const QStringList report = QString::fromUtf8(ReadBytes(out_ + "/wordpack-report.txt")).split('\n');
    const int from = report.indexOf("warning: 30 word(s) without a picture:");
    ASSERT_GE(from, 0);
    // The 30 lines after the heading must be the 30 names. A list cut short would bring other
    // lines into this range and fail.
    EXPECT_EQ(report.mid(from + 1, 30), [&] {
        QStringList indented;
        for (const QString& n : names) indented << "  " + n;
        return indented;
    }());
    // No recordings were given and --no-speak is set, so the same 30 words lack a sound too.
    EXPECT_TRUE(report.contains("warning: 30 word(s) without a sound:"));
    EXPECT_TRUE(report.contains("Pictures: 0 converted, 0 copied, 30 missing."));
}

// What the decoders and Qt's SVG parser say about a damaged file becomes the packer's own
// warning: the teacher reads nothing raw ("libpng error: …", "qt.svg: …").
TEST_F(TeacherFolder, DamagedFilesAreNamedWithoutTheDecodersOwnMessages) {
    // Two damaged PNGs and a broken SVG must be named; cap.svg, with its unsupported filter, still
    // gives a usable picture and must not be mentioned.
    PutFile(src_ + "/words.tsv", WordsTsv({{1, 1, 1, 0, "pen", "a"}, {1, 1, 1, 0, "cap", "b"}, {1, 1, 1, 0, "kite", "c"},
                                          {1, 1, 1, 0, "cup", "d"}}));
    QByteArray cut = Png(Plain(400, 260, kBlue));
    // Half the file keeps the PNG signature and header, so the decoder starts properly and fails
    // in the image data. cup.png below fails right after the signature.
    cut.chop(cut.size() / 2);
    PutFile(src_ + "/pen.png", cut);
    PutFile(src_ + "/cup.png", "\x89PNG\r\n\x1a\n garbage");
    PutFile(src_ + "/cap.svg", kSvgWithFilter);
    PutFile(src_ + "/kite.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect");
    // Decoders and Qt write their messages to the process's own standard error, past the streams a
    // WordpackCli is given. Running the real program catches both kinds of output.
    QProcess wordpack;
    wordpack.start(QStringLiteral(WS_BINARY_DIR "/bin/wordpack"), {"build", src_, out_, "--no-speak"});
    ASSERT_TRUE(wordpack.waitForFinished(60000));
    // Damaged pictures are warnings: the pack is still built and the exit code stays 0.
    ASSERT_EQ(wordpack.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(wordpack.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    // Each line must start in one of the packer's own ways, so a raw "libpng error: …" fails
    // whatever its wording. The two-blank start admits the entries of the word lists.
    for (const QString& line : lines)
        EXPECT_TRUE(line.startsWith("warning: ") || line.startsWith("packing: ") || line.startsWith("  ") ||
                    line.startsWith("The whole report: "))
            << line.toStdString();
    EXPECT_EQ(lines.filter(QRegularExpression("^warning: (pen|cup).png is not a picture this packer can read")).size(), 2);
    EXPECT_EQ(lines.filter("warning: kite.svg: cannot be read here: ").size(), 1);
    EXPECT_TRUE(lines.filter("cap.svg").isEmpty());
}

// An SVG is drawn from itself alone: a picture it names outside itself, by an absolute path or
// one relative to the packer's working folder, never reaches the pack.
TEST_F(TeacherFolder, AnSvgNeverPacksAFileOutsideItself) {
    // The picture lies beside src_, not in it, and really exists, so a reference that was followed
    // would find it.
    const QString outside = dir_.path() + "/outside.png";
    PutFile(outside, Png(Plain(400, 260, kRed)));
    // Pack runs in this process, so a path relative to the current folder is one that a loader
    // could resolve.
    const QString relative = QDir::current().relativeFilePath(outside);
    for (const QString& href : {outside, relative, "file://" + outside}) {
        SCOPED_TRACE(href.toStdString());
        // Without this a hat picture packed in the previous round could pass for this round's
        // result.
        QDir(out_).removeRecursively();
        // The outside picture is red and lies over the whole blue rectangle. Had it been loaded,
        // the middle would be red; blue shows that it was left out while the rest was drawn.
        PutFile(src_ + "/hat.svg", QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                                  "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"400\" height=\"260\">"
                                                  "<rect width=\"400\" height=\"260\" fill=\"#1e1edc\"/>"
                                                  "<image xlink:href=\"%1\" width=\"400\" height=\"260\"/></svg>")
                                       .arg(href)
                                       .toUtf8());
        const PackResult r = Pack({{1, 1, 1, 0, "hat", "帽子"}});
        ASSERT_TRUE(r.ok());
        // The warning quotes the reference exactly as the drawing writes it, so each of the three
        // spellings is looked for in its own form.
        EXPECT_EQ(r.warnings.filter("hat.svg names files outside itself (" + href + ")").size(), 1)
            << r.warnings.join('\n').toStdString();
        const QImage shown = Shown("hat");
        ASSERT_FALSE(shown.isNull());
        EXPECT_TRUE(Near(shown.pixelColor(200, 130), kBlue)) << shown.pixelColor(200, 130).name().toStdString();
    }
}

// The second made-up folder (tests/tools/data/secondfolder), packed by the program itself as a
// teacher runs it: a drawing with text needs the font database a plain console application
// lacks (it aborted the packer), and each case is packed or named.
struct SecondFolderCase {
    const char* name;
    QString word;
    // The text is matched as part of a line, and exactly one console line must hold it.
    QString warning;  // one line of the console holds it; empty: none names the word's files
    bool picture, sound;
};

void PrintTo(const SecondFolderCase& c, std::ostream* os) { *os << c.name; }

// The packer runs once for the whole suite, and the cases then read the same output folder and
// console text. These are static because googletest makes a new fixture object for each case, so a
// case must not change them.
class SecondFolder : public ::testing::TestWithParam<SecondFolderCase> {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        const QString src = dir_->path() + "/src";
        QDir().mkpath(src);
        const QDir data(WS_SOURCE_DIR "/tests/tools/data/secondfolder");
        for (const QString& f : data.entryList(QDir::Files)) QFile::copy(data.filePath(f), src + "/" + f);
        MakeTeacherSource(src);
        QProcess wordpack;
        wordpack.setProcessEnvironment([] {
            auto env = QProcessEnvironment::systemEnvironment();
            env.insert("QT_QPA_PLATFORM", "xcb");  // no display: the packer must not need one
            // With the xcb plugin chosen and no DISPLAY, Qt cannot connect to a screen. Naming xcb
            // also keeps a Wayland session on the machine from standing in for the missing
            // display.
            env.remove("DISPLAY");
            return env;
        }());
        // Warnings are still expected on standard error with -q, since the cases look for them
        // there.
        wordpack.start(QStringLiteral(WS_BINARY_DIR "/bin/wordpack"), {"build", src, dir_->path() + "/out", "--no-speak", "-q"});
        wordpack.waitForFinished(120000);
        // After a crash the exit code means nothing, so -1 stands in for it and cannot be taken
        // for success.
        code_ = wordpack.exitStatus() == QProcess::NormalExit ? wordpack.exitCode() : -1;
        err_ = new QString(QString::fromUtf8(wordpack.readAllStandardError()));
    }
    // Deleting the QTemporaryDir also removes the folder with the source and the pack, so this
    // waits until the last case is done.
    static void TearDownTestSuite() {
        delete dir_;
        delete err_;
    }
    static inline QTemporaryDir* dir_ = nullptr;
    static inline QString* err_ = nullptr;
    static inline int code_ = -1;
};

TEST_P(SecondFolder, IsPackedOrNamed) {
    const SecondFolderCase& c = GetParam();
    // If the run itself failed, each case stops here and shows the whole console text instead of
    // misleading complaints about single files.
    ASSERT_EQ(code_, 0) << err_->toStdString();
    const QString out = dir_->path() + "/out";
    if (!c.warning.isEmpty())
        EXPECT_EQ(err_->split('\n').filter(c.warning).size(), 1) << err_->toStdString();
    // Presence is compared both ways: a picture or sound that turns up where none is expected
    // fails like a missing one.
    EXPECT_EQ(!ShownPicture(out, c.word).isNull(), c.picture);
    EXPECT_EQ(QFileInfo::exists(out + "/voice/" + c.word + ".abw"), c.sound);
}

// MisspeltFileNamedWithTheWord expects the suggestion and still no picture: a near match is
// reported, not used. In CameraFileNamed the warning concerns a picture that fits no word, while
// the word "noisy" itself has a sound. BombDrawing's counterpart here, bomb.svgz, is judged by its
// unpacked size, not by the size of the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, SecondFolder,
    ::testing::Values(
        SecondFolderCase{"SvgWithText", "sun", "", true, false},
        SecondFolderCase{"FullWidthDigitsAndLetters", "ｂｕｓ", "", false, false},
        SecondFolderCase{"CompressedDrawingOverTheCap", "bomb", "bomb.svgz: cannot be read here: it unpacks to more than 16 MB", false, false},
        SecondFolderCase{"PhoneAmr", "voice memo", "", false, true},
        SecondFolderCase{"PhoneM4a", "phone", "", false, true},
        SecondFolderCase{"DamagedAmrNamed", "broken", "warning: broken.amr is not a sound this packer can read (none of its data could be decoded)", false, false},
        SecondFolderCase{"MisspeltFileNamedWithTheWord", "watermelon", "warning: watermellon.svg: no word; did you mean watermelon?", false, false},
        SecondFolderCase{"CameraFileNamed", "noisy", "warning: IMG_20240915_101512.jpg: no word", false, true},
        SecondFolderCase{"WordWithoutChinese", "kite", "words.csv:10: \"kite\" has no Chinese", false, false}),
    [](const ::testing::TestParamInfo<SecondFolderCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ws::test
