// SPDX-License-Identifier: GPL-3.0-or-later
#include "englishtext.h"

#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

namespace ws::test {
namespace {

namespace fs = std::filesystem;

// The lines are joined into one string so that a failure prints every offending literal in one
// run, not just their count.
TEST(EnglishText, EverySentenceOfTheTranslatedFoldersGoesThroughTr) {
    std::string all;
    for (const std::string& p : FindUntranslatedEnglish(WS_SOURCE_DIR)) all += p + "\n";
    EXPECT_TRUE(all.empty()) << all;
}

// `name` serves twice, as the test's suffix and as part of its scratch folder's name, so it must
// be unique among the rows and hold only letters, digits and underscores. `problems` is the exact
// number of lines expected.
struct Case {
    const char* name;
    const char* source;
    size_t problems;
};

class EnglishTextCatches : public ::testing::TestWithParam<Case> {};

// Each row is one small file, so a row shows what the check catches and what it lets be.
TEST_P(EnglishTextCatches, ItsRow) {
    // The process id and the row's name keep test processes that run side by side out of each
    // other's trees.
    const fs::path root = fs::temp_directory_path() /
                          ("english-" + std::to_string(::getpid()) + "-" + GetParam().name);
    fs::remove_all(root);
    // The folder must be one of kTranslatedFolders, and the file a .cpp directly inside it,
    // because the check does not descend into subfolders.
    fs::create_directories(root / "src/store");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the check reads the file.
    std::ofstream(root / "src/store/x.cpp") << GetParam().source;
    const std::vector<std::string> problems = FindUntranslatedEnglish(root);
    fs::remove_all(root);
    EXPECT_EQ(problems.size(), GetParam().problems);
    // EXPECT_EQ does not stop the test, so the size is tested again before problems[0] is touched.
    if (GetParam().problems == 1 && problems.size() == 1) {
        EXPECT_EQ(problems[0].rfind("src/store/x.cpp:2: ", 0), 0u) << problems[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EnglishTextCatches,
    ::testing::Values(
        Case{"AnError", "\nthrow StoreError(QStringLiteral(\"Cannot open \\\"%1\\\"\").arg(p));\n", 1},
        Case{"AStreamedLine", "\nout << \"No packs installed in \" << root;\n", 1},
        Case{"AConcatenatedRun", "\nauto t = QStringLiteral(\"a pack name is \"\n  \"one folder name\");\n", 1},
        Case{"Translated", "\nauto t = QCoreApplication::translate(\"store\", \"Cannot open \\\"%1\\\"\");\n", 0},
        Case{"TranslatedRun", "\nauto t = QCoreApplication::translate(\"store\",\n  \"a pack name \"\n  \"is one\");\n", 0},
        Case{"Marked", "\nFail(QT_TRANSLATE_NOOP(\"files\", \"Cannot write\"), path, errno);\n", 0},
        Case{"ALogLine", "\nqWarning() << \"progress store busy at the end\";\n", 0},
        Case{"Sql", "\nq.exec(QStringLiteral(\"SELECT id FROM learners WHERE name = ?\"));\n", 0},
        Case{"AComment", "\n// Cannot open the file here\nauto t = QStringLiteral(\"ws_sync\");\n", 0},
        Case{"OneWord", "\nauto t = QStringLiteral(\"Pics\") + QStringLiteral(\"%1 %2\");\n", 0}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ws::test
