// SPDX-License-Identifier: GPL-3.0-or-later
// wordpack speaks the teacher's language: the system's locale chooses between the English of
// the code and the Chinese of its translation file, which must be whole and keep every
// placeholder (a lost %2 would print a wrong file name or count).
#include "packer_helpers.h"

#include "storerig.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "filebytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace ws::test {
namespace {

// A set, because a translation may put the placeholders in another order or repeat one: "%2 of %1"
// and "%1 of %2" both give %1 and %2. The pattern takes all the digits, so %10 is not mistaken for
// %1.
QSet<QString> Placeholders(const QString& text) {
    QSet<QString> found;
    static const QRegularExpression kPlaceholder(QStringLiteral("%\\d+"));
    for (auto it = kPlaceholder.globalMatch(text); it.hasNext();) found.insert(it.next().captured());
    return found;
}

// A catalog and the source folders whose messages it translates.
struct Catalog {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores. The
    // other paths are relative to WS_SOURCE_DIR.
    const char* name;
    const char* ts;
    std::vector<const char*> folders;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside the struct.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const Catalog& c, std::ostream* os) { *os << c.name; }

class Translation : public ::testing::TestWithParam<Catalog> {};

TEST_P(Translation, IsWholeAndKeepsEveryPlaceholder) {
    QFile ts(QStringLiteral(WS_SOURCE_DIR "/") + QLatin1String(GetParam().ts));
    ASSERT_TRUE(ts.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&ts);
    int messages = 0;
    QString source;
    // atEnd is also true once the reader has met an error, so a damaged file ends the loop early;
    // the hasError check after it tells that from a real end.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("source")) {
            // In a message the source comes before its translation, so this still holds the
            // matching text when the translation is reached.
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            SCOPED_TRACE(source.toStdString());
            ++messages;
            // Qt marks a message that is unfinished, vanished or obsolete with this attribute; a
            // finished one has none.
            EXPECT_TRUE(xml.attributes().value(QLatin1String("type")).isEmpty());
            const QString translation = xml.readElementText();
            EXPECT_FALSE(translation.isEmpty());
            EXPECT_EQ(Placeholders(translation), Placeholders(source));
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Without a lower bound, a file with no messages at all would pass, as the checks in the loop
    // would never run.
    EXPECT_GT(messages, 50);
}

// Every message the code gives Qt's translate is in the translation file: lupdate over the
// catalog's sources finds nothing new.
TEST_P(Translation, CoversEveryMessageOfTheCode) {
    QTemporaryDir dir;
    const QString ts = dir.filePath("catalog_zh_CN.ts");
    // lupdate rewrites the file it is given, so it works on a copy and the source tree stays as it
    // was.
    ASSERT_TRUE(QFile::copy(QStringLiteral(WS_SOURCE_DIR "/") + QLatin1String(GetParam().ts), ts));
    QStringList args{"-locations", "none", "-no-obsolete"};
    for (const char* folder : GetParam().folders) {
        const QString path = QStringLiteral(WS_SOURCE_DIR "/") + QLatin1String(folder);
        // Only .cpp files directly in the folder are listed. A subfolder with messages needs its
        // own entry in the catalog's folders.
        for (const QString& name : QDir(path).entryList({"*.cpp"})) args << path + '/' + name;
    }
    args << "-ts" << ts;
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(WS_LUPDATE), args);
    ASSERT_TRUE(lupdate.waitForFinished(60000));
    const QString said = QString::fromUtf8(lupdate.readAll());
    // lupdate sums up with a count such as "(0 new and 60 already existing)". The opening bracket
    // is part of the search so that "10 new and" does not match.
    EXPECT_TRUE(said.contains("(0 new and")) << said.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Catalogs, Translation,
    ::testing::Values(Catalog{"Wordpack", "tools/wordpack/translations/wordpack_zh_CN.ts", {"tools/wordpack/packer"}},
                      Catalog{"Program", "translations/wordstudy_zh_CN.ts",
                              {"src/files", "src/store", "src/packs", "src/progress", "src/review",
                               "src/classserver", "src/shell"}}),
    [](const ::testing::TestParamInfo<Catalog>& info) { return std::string(info.param.name); });

struct LanguageCase {
    const char* name;
    const char* lang;
    // The warning is looked for anywhere in the error output, while the summary must begin the
    // standard output; the output folder's path follows it and changes from run to run.
    QString warning, summary;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class WordpackLanguage : public ::testing::TestWithParam<LanguageCase> {};

// The built program runs as a process of its own, so each case can give it a different
// environment. The one word has no picture, which brings out a translated warning as well as the
// summary.
TEST_P(WordpackLanguage, TheLocaleChooses) {
    const LanguageCase& c = GetParam();
    QTemporaryDir dir;
    PutFile(dir.filePath("src/words.tsv"), WordsTsv({{1, 1, 1, 0, "owl", "猫头鹰"}}));
    QProcess wordpack;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These variables outrank LANG. One left over from the tester's own session would decide the
    // language in place of the case.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) env.remove(QLatin1String(name));
    env.insert("LANG", QLatin1String(c.lang));
    wordpack.setProcessEnvironment(env);
    wordpack.start(QStringLiteral(WS_BINARY_DIR "/bin/wordpack"),
                   {"build", dir.filePath("src"), dir.filePath("out"), "--no-speak"});
    ASSERT_TRUE(wordpack.waitForFinished(60000));
    const QString err = QString::fromUtf8(wordpack.readAllStandardError());
    const QString out = QString::fromUtf8(wordpack.readAllStandardOutput());
    // A missing picture is a warning only, so the program still has to report success.
    ASSERT_EQ(wordpack.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(err.contains(c.warning)) << err.toStdString();
    EXPECT_TRUE(out.startsWith(c.summary)) << out.toStdString();
}

// The German case expects the same texts as the English one: a locale without a translation falls
// back to the messages in the code.
INSTANTIATE_TEST_SUITE_P(
    Locales, WordpackLanguage,
    ::testing::Values(LanguageCase{"Chinese", "zh_CN.UTF-8", "警告：1 个单词没有图片：\n  owl\n",
                                   "已把 1 个单词（1 个单元）打包到 "},
                      LanguageCase{"English", "C.UTF-8", "warning: 1 word(s) without a picture:\n  owl\n",
                                   "Packed 1 word(s) in 1 unit(s) into "},
                      LanguageCase{"AnotherLanguageGetsEnglish", "de_DE.UTF-8",
                                   "warning: 1 word(s) without a picture:\n  owl\n",
                                   "Packed 1 word(s) in 1 unit(s) into "}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ws::test
