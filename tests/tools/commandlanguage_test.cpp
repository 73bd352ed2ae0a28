// SPDX-License-Identifier: GPL-3.0-or-later
// Both programs speak the terminal's language on the command line, the layers below them
// included (the file layer's reasons, the stores' errors, the pack commands), and the window's
// boxes speak Chinese whatever the locale. English is the code's own text, Chinese comes from
// the translation catalogs the build compiles.
#include "files/fileerror.h"
#include "platform/programtranslations.h"
#include "store/contentlock.h"
#include "store/mdbtablereader.h"

#include "tempcontent.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

struct Outcome {
    int code;
    QString out, err;
};

// `program` from the build, with `lang` as the only locale setting and its data and config
// folders in `home`.
Outcome Start(const QString& program, const QStringList& args, const char* lang, const QString& home) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) env.remove(QLatin1String(name));
    env.insert("LANG", QLatin1String(lang));
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_DATA_DIRS", home + "/none");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    const QString path = program == "wordstudy" ? QStringLiteral(WS_BINARY_DIR "/app/wordstudy")
                                                : QStringLiteral(WS_BINARY_DIR "/bin/wordpack");
    p.start(path, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << path.toStdString();
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

struct LanguageRow {
    const char* name;
    const char* program;
    QStringList args;
    int code;
    QString chinese, english;  // what the output holds under zh_CN and under C
};

void PrintTo(const LanguageRow& row, std::ostream* os) { *os << row.name; }

class CommandLanguage : public ::testing::TestWithParam<LanguageRow> {};

TEST_P(CommandLanguage, TheLocaleChooses) {
    const LanguageRow& row = GetParam();
    QTemporaryDir home;
    for (const auto& [lang, expected] : {std::pair{"zh_CN.UTF-8", row.chinese}, std::pair{"C.UTF-8", row.english}}) {
        SCOPED_TRACE(lang);
        const Outcome r = Start(row.program, row.args, lang, home.path());
        EXPECT_EQ(r.code, row.code) << r.err.toStdString();
        EXPECT_TRUE((r.out + r.err).contains(expected)) << (r.out + r.err).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, CommandLanguage,
    ::testing::Values(
        LanguageRow{"WordstudyHelp", "wordstudy", {"--help"}, 0, "用法：wordstudy [选项]...", "Usage: wordstudy [OPTION]..."},
        LanguageRow{"WordstudyHelpOptions", "wordstudy", {"--help"}, 0, "把还没有发到班级服务器的答案发送出去",
                    "send the answers not yet on the class's server"},
        LanguageRow{"WordstudyUsageError", "wordstudy", {"--frob"}, 2, "wordstudy: 未知选项“--frob”\n运行“wordstudy --help”",
                    "wordstudy: unknown option \"--frob\"\nTry \"wordstudy --help\""},
        LanguageRow{"ExportWithoutAStore", "wordstudy", {"--export-progress", "x.csv"}, 1, "wordstudy: 无法导出复习数据：",
                    "wordstudy: cannot export progress: there is no progress store at "},
        LanguageRow{"WordpackHelp", "wordpack", {"--help"}, 0, "\n用法：\n", "\nUsage:\n"},
        LanguageRow{"WordpackShortUsageError", "wordpack", {"build", "--frob"}, 2,
                    "wordpack: 未知的选项“--frob”\n运行“wordpack --help”查看更多说明。\n",
                    "wordpack: unknown option \"--frob\"\nTry \"wordpack --help\" for more information.\n"},
        LanguageRow{"OptionOfAnotherCommand", "wordpack", {"show", "x", "--book=1"}, 2, "show 不接受选项 --book",
                    "show takes no option --book"},
        LanguageRow{"ListOfNoPacks", "wordpack", {"list"}, 0, "里没有安装词库。", "No packs installed in "},
        // The file layer's reason first, the system's own words after it.
        LanguageRow{"ShowOfAMissingFolder", "wordpack", {"show", "/nonexistent/pack"}, 1,
                    "wordpack: 错误：无法锁定内容文件夹“/nonexistent/pack”。\n",
                    "wordpack: error: Cannot lock the content folder \"/nonexistent/pack\": "}),
    [](const ::testing::TestParamInfo<LanguageRow>& info) { return std::string(info.param.name); });

// An installed pack listed and shown in both languages, installed by `--name=` and with a
// folder after `--`.
TEST(CommandLanguage, APackInstalledIsListedAndShownInTheLocalesWords) {
    QTemporaryDir home;
    const TempContent pack;
    const Outcome install = Start("wordpack", {"install", "-q", "--name=班级", "--", pack.path()}, "C.UTF-8", home.path());
    ASSERT_EQ(install.code, 0) << install.err.toStdString();
    const Outcome zh = Start("wordpack", {"list"}, "zh_CN.UTF-8", home.path());
    EXPECT_TRUE(zh.out.startsWith("班级\n  第0册：第1单元（25 个单词），第2单元（24 个单词）\n")) << zh.out.toStdString();
    const Outcome en = Start("wordpack", {"list"}, "C.UTF-8", home.path());
    EXPECT_TRUE(en.out.startsWith("班级\n  Book 0: Unit 1 (25 words), Unit 2 (24 words)\n")) << en.out.toStdString();
    const QString installed = home.path() + "/data/wordstudy/packs/班级";
    EXPECT_TRUE(Start("wordpack", {"show", installed}, "zh_CN.UTF-8", home.path()).out.contains("第1部分\n"));
    EXPECT_TRUE(Start("wordpack", {"show", installed}, "C.UTF-8", home.path()).out.contains("Section 1\n"));
}

// The window loads the catalog whatever the locale: the second start's box, a store's error
// and the file layer's reason in Chinese, each technical detail on a line of its own.
TEST(WindowLanguage, TheBoxesTextsAreChinese) {
    const ProgramTranslations translations({QString::fromLatin1(ProgramTranslations::kCatalog)},
                                           ProgramTranslations::When::Always,
                                           QStringLiteral(WS_BINARY_DIR "/share/wordstudy/translations"));
    ASSERT_EQ(translations.loaded(), 1);
    QTemporaryDir dir;
    {
        const ContentLock first(dir.path());
        try {
            const ContentLock second(dir.path());
            ADD_FAILURE() << "a second lock was taken";
        } catch (const AlreadyRunning& e) {
            EXPECT_EQ(e.message(), QStringLiteral("蓝桔英语已经在运行，请不要同时打开两次。\n它正在使用内容文件夹“%1”。")
                                       .arg(QDir::toNativeSeparators(dir.path())));
        }
    }
    try {
        files::Fail(QT_TRANSLATE_NOOP("files", "Cannot write"), dir.filePath("x"), ENOSPC);
    } catch (const StoreError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("无法写入“%1”。\n%2").arg(dir.filePath("x"), files::Reason(ENOSPC)));
    }
    QFile notJet(dir.filePath("words.mdb"));
    ASSERT_TRUE(notJet.open(QIODevice::WriteOnly));
    notJet.write(QByteArray(4096, 'x'));
    notJet.close();
    try {
        MdbTableReader::CheckFile(notJet.fileName(), QString());
        ADD_FAILURE() << "a file of no database was read";
    } catch (const StoreError& e) {
        EXPECT_TRUE(e.message().contains("无法识别的数据库格式")) << e.message().toStdString();
    }
}

}  // namespace
}  // namespace ws::test
