// SPDX-License-Identifier: GPL-3.0-or-later
#include "latin1text.h"

#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

namespace ws::test {
namespace {

namespace fs = std::filesystem;

// Runs the Latin-1 check on the real tree, where it must find nothing, and on one tiny tree per
// table row, where the number of problems is known. The rows that expect a problem show that the
// check can fail, and the rows with 0 that ASCII text and UTF-8 readings pass. Both go through
// FindLatin1Misreads; only the root differs.
TEST(Latin1Text, NoTextOfTheTreeIsReadAsLatin1) {
    std::string all;
    for (const std::string& p : FindLatin1Misreads(WS_SOURCE_DIR)) all += p + "\n";
    EXPECT_TRUE(all.empty()) << all;
}

struct Case {
    // Becomes part of a folder name and of the test's name, so it must be unique and made of
    // letters and digits.
    const char* name;
    const char* source;
    size_t problems;
};

class Latin1TextCatches : public ::testing::TestWithParam<Case> {};

// Each row is one small tree, so a row shows what the check catches and what it lets be.
TEST_P(Latin1TextCatches, ItsRow) {
    const fs::path root = fs::temp_directory_path() /
                          ("latin1-" + std::to_string(::getpid()) + "-" + GetParam().name);
    fs::remove_all(root);
    fs::create_directories(root / "src/a");
    // The constants sit in another file than the call, so a named row passes only if names are
    // collected over the whole tree.
    std::ofstream(root / "src/a/names.h") << "constexpr const char* kSample = \"示例词库\";\n"
                                             "struct P { static constexpr char kFile[] = \"a.txt\"; };\n";
    std::ofstream(root / "src/a/x.cpp") << GetParam().source;
    const std::vector<std::string> problems = FindLatin1Misreads(root);
    // The problems are already strings in memory, so the tree can go before the checks.
    fs::remove_all(root);
    EXPECT_EQ(problems.size(), GetParam().problems);
    if (GetParam().problems == 1 && problems.size() == 1) {
        EXPECT_EQ(problems[0].rfind("src/a/x.cpp:2: ", 0), 0u) << problems[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Latin1TextCatches,
    ::testing::Values(
        Case{"NamedConstant", "\nauto t = QLatin1String(kSample);\n", 1},
        Case{"QualifiedConstant", "\nauto t = QString::fromLatin1(StartPack::kSample);\n", 1},
        Case{"Literal", "\nauto t = QLatin1StringView(\"蓝桔\");\n", 1},
        Case{"Declaration", "\nconst QLatin1String t(kSample);\n", 1},
        Case{"Suffix", "\nauto t = \"词库\"_L1;\n", 1},
        Case{"AsciiConstant", "\nauto t = QLatin1String(P::kFile);\n", 0},
        Case{"AsciiLiteral", "\nauto t = QLatin1String(\"x.txt\") + QLatin1Char('/');\n", 0},
        Case{"ReadAsUtf8", "\nauto t = QString::fromUtf8(kSample);\n", 0}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ws::test
