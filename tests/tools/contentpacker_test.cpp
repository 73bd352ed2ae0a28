#include "packer_helpers.h"

#include "packer/contentpacker.h"
#include "packer/wordpackcli.h"

#include "storerig.h"
#include "tempcontent.h"

#include "store/mdu_mycrypto.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Put(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The plain content of a scrambled file.
QByteArray Unscrambled(const QString& path, const QDir& scratch) {
    const QString copy = scratch.filePath(QStringLiteral("unscrambled"));
    QFile::remove(copy);
    QFile::copy(path, copy);
    mdu_MyCrypto::ScrambleFile(copy);
    return Bytes(copy);
}

QStringList Entries(const QString& folder) {
    QStringList all;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) all << QDir(folder).relativeFilePath(it.next());
    all.sort();
    return all;
}

class Packing : public ::testing::Test {
protected:
    void SetUp() override {
        src_ = dir_.path() + "/src";
        out_ = dir_.path() + "/out";
        app_ = src_ + "/app";
        WriteJpeg(Mk(app_ + "/Pics") + "/ljy.jpg", 0xFFEEEEEE);
        WriteWav(Mk(app_ + "/appvoice") + "/success.wav");
        WriteJpeg(Mk(app_ + "/AppPics") + "/Background1.jpg", 0xFF112233);
        Put(app_ + "/AppPics/ppkhelp.txt", "{\\rtf1 help}");
    }
    static QString Mk(const QString& p) {
        QDir().mkpath(p);
        return p;
    }
    void Words(const QByteArray& tsv) { Put(src_ + "/words.tsv", tsv); }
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
    QString sampleApp_ = QStringLiteral("/nonexistent/share/wordstudy/app");
};

TEST_F(Packing, WritesTheWholeContentFolder) {
    Words(WordsTsv({{1, 1, 1, 0, "apple", QString::fromUtf8("苹果")},
                    {1, 1, 2, 0, "cat", QString::fromUtf8("猫")},
                    {1, 1, 3, 2, "good morning", QString::fromUtf8("早上好")}},
                   "\r\n"));
    WriteJpeg(src_ + "/apple.jpg", 0xFFFF0000);
    WriteWav(src_ + "/apple.wav");
    WriteWav(src_ + "/cat.wav");

    QString out, err;
    ASSERT_EQ(Cli({"build", src_, out_, "--password", "pass word"}, &out, &err), 0) << err.toStdString();
    EXPECT_TRUE(out.isEmpty());
    EXPECT_FALSE((out + err).contains("pass word"));
    EXPECT_EQ(Entries(out_), (QStringList{"AppPics", "AppPics/Background1.jpg", "AppPics/ppkhelp.txt", "Pics",
                                          "Pics/apple.pet", "Pics/ljy.jpg", "appvoice", "appvoice/success.wav",
                                          "daradiraz.dae", "ljyword.dae", "voice", "voice/apple.abw",
                                          "voice/cat.abw", "wordstudy.ini"}));
    const QDir scratch(dir_.path());
    EXPECT_EQ(Unscrambled(out_ + "/Pics/apple.pet", scratch), Bytes(src_ + "/apple.jpg"));
    EXPECT_NE(Bytes(out_ + "/Pics/apple.pet"), Bytes(src_ + "/apple.jpg"));
    EXPECT_EQ(Unscrambled(out_ + "/voice/cat.abw", scratch), Bytes(src_ + "/cat.wav"));
    EXPECT_EQ(Bytes(out_ + "/Pics/ljy.jpg"), Bytes(app_ + "/Pics/ljy.jpg"));
    EXPECT_TRUE(Unscrambled(out_ + "/ljyword.dae", scratch).startsWith(QByteArray("\0\1\0\0Standard Jet DB", 19)));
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
    WriteWav(src_ + "/apple.Wav");
    WriteJpeg(src_ + "/cat.jpg", 0xFF00FF00);
    const PackResult r = ContentPacker(sampleApp_).Build(src_, out_, "pw");
    ASSERT_TRUE(r.ok()) << r.errors.join('\n').toStdString();
    EXPECT_EQ(QDir(out_ + "/Pics").entryList(QDir::Files, QDir::Name), (QStringList{"Apple.pet", "Cat.pet", "ljy.jpg"}));
    EXPECT_EQ(QDir(out_ + "/voice").entryList(QDir::Files), QStringList{"Apple.abw"});
    EXPECT_EQ(Unscrambled(out_ + "/Pics/Apple.pet", QDir(dir_.path())), Bytes(src_ + "/APPLE.JPG"));
    EXPECT_EQ(r.warnings, QStringList{"1 word(s) without a sound: Cat"});
}

TEST_F(Packing, WarnsAboutPicturesLargerThanTheReaderShows) {
    Words(WordsTsv({{1, 1, 1, 0, "fits", "a"}, {1, 1, 1, 0, "wide", "b"}, {1, 1, 1, 0, "tall", "c"},
                    {1, 1, 1, 0, "odd", "d"}}));
    WriteJpeg(src_ + "/fits.jpg", 0xFF000000, 400, 260);
    WriteJpeg(src_ + "/wide.jpg", 0xFF000000, 401, 100);
    WriteJpeg(src_ + "/tall.jpg", 0xFF000000, 100, 261);
    Put(src_ + "/odd.jpg", "\x89PNG\r\n");
    for (const char* w : {"fits", "wide", "tall", "odd"}) WriteWav(src_ + "/" + w + ".wav");
    const PackResult r = ContentPacker(sampleApp_).Build(src_, out_, "pw");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.warnings, (QStringList{"wide.jpg is 401 x 100 pixels; the program shows 400 x 260 and cuts off the rest",
                                       "tall.jpg is 100 x 261 pixels; the program shows 400 x 260 and cuts off the rest",
                                       "odd.jpg is not a JPEG picture; the program cannot show it"}));
}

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
        QDir(out_).removeRecursively();
        Words(c.words);
        if (c.outExists) Put(out_ + "/keep.txt", "mine");
        const QStringList before = Entries(dir_.path());
        const PackResult r = ContentPacker(sampleApp_).Build(src_, out_, c.password);
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_TRUE(r.errors.front().contains(c.error)) << c.what << ": " << r.errors.front().toStdString();
        EXPECT_EQ(Entries(dir_.path()), before) << c.what;
    }
}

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
        EXPECT_TRUE(out.startsWith(QStringLiteral("Book %1, Unit %2\n").arg(c.book).arg(c.unit))) << out.toStdString();
    }
}

TEST_F(Packing, GeneratesAPasswordItNeverPrints) {
    Words(WordsTsv(ManyWords(WordpackCli::kLongPack)));
    QString out, err;
    ASSERT_EQ(Cli({"build", src_, out_}, &out, &err), 0);
    const QString ini = QString::fromUtf8(Bytes(out_ + "/wordstudy.ini"));
    const auto m = QRegularExpression("DatabasePassword=([a-z]{9})\n").match(ini);
    ASSERT_TRUE(m.hasMatch()) << ini.toStdString();
    EXPECT_EQ(out, QStringLiteral("Packed %1 words.\n").arg(WordpackCli::kLongPack));  // long packs give a count
    EXPECT_FALSE((out + err).contains(m.captured(1)));
    QDir(out_).removeRecursively();
    ASSERT_EQ(Cli({"build", src_, out_}), 0);
    EXPECT_FALSE(QString::fromUtf8(Bytes(out_ + "/wordstudy.ini")).contains(m.captured(1)));
}

TEST_F(Packing, SelectStoresAUnitThatHasWordsAndRefusesOneWithout) {
    Words(WordsTsv({{1, 1, 1, 0, "apple", "a"}, {3, 2, 2, 1, "pear", "b"}}));
    ASSERT_EQ(Cli({"build", src_, out_}), 0);
    QString out, err;
    ASSERT_EQ(Cli({"select", out_, "--book", "3", "--unit", "2"}, &out, &err), 0) << err.toStdString();
    ASSERT_EQ(Cli({"show", out_}, &out), 0);
    EXPECT_EQ(out, "Book 3, Unit 2\nSection 1\nSection 2\npear\tb\t1\nSection 3\n");

    const QByteArray settings = Bytes(out_ + "/daradiraz.dae");
    EXPECT_EQ(Cli({"select", out_, "--book", "4", "--unit", "1"}, &out, &err), 1);
    EXPECT_TRUE(err.contains("book 4 unit 1 has no words")) << err.toStdString();
    EXPECT_EQ(Bytes(out_ + "/daradiraz.dae"), settings);
    EXPECT_EQ(Cli({"select", out_, "--book", "7", "--unit", "1"}), 2);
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

TEST(WordpackCli, HelpAndBadUsage) {
    struct Case {
        QStringList args;
        int code;
    };
    for (const Case& c : std::vector<Case>{{{"--help"}, 0}, {{}, 2}, {{"pack"}, 2}, {{"build", "a"}, 2},
                                           {{"build", "a", "b", "--password"}, 2}, {{"show"}, 2},
                                           {{"select", "out", "--book", "1"}, 2}}) {
        QString o, e;
        QTextStream so(&o), se(&e);
        EXPECT_EQ(WordpackCli(so, se, QString()).Run(c.args), c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE((o + e).contains("wordpack build SRC OUT [--password PW]"));
    }
}

}  // namespace
}  // namespace ws::test
