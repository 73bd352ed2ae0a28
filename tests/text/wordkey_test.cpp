// SPDX-License-Identifier: GPL-3.0-or-later
// The one folding of English: a child's typing, a list's spelling and a teacher's file name
// are one word when they fold to the same key.
#include "text/wordkey.h"

#include <gtest/gtest.h>

namespace ws::test {
namespace {

struct KeyCase {
    const char* name;
    QString a, b;
    bool same;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class WordKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WordKeys, TwoAnswersAreOneWordAsDictationComparesThem) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(WordKey(c.a) == WordKey(c.b), c.same) << WordKey(c.a).toStdString() << " / "
                                                    << WordKey(c.b).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WordKeys,
    ::testing::Values(
        KeyCase{"Case", "Apple", "apple", true},
        KeyCase{"Blanks", "  good   morning ", "good morning", true},
        KeyCase{"ApostropheKind", QString::fromUtf8("I\u2019m fine"), "I'm fine", true},
        KeyCase{"FullWidthLetters", QString::fromUtf8("\uFF41\uFF50\uFF50\uFF4C\uFF45"), "apple", true},
        KeyCase{"FullWidthBlank", QString::fromUtf8("ice\u3000cream"), "ice cream", true},
        KeyCase{"FullWidthDigits", QString::fromUtf8("\uFF11\uFF12 o'clock"), "12 o'clock", true},
        KeyCase{"CurlyQuotes", QString::fromUtf8("\u201CHi\u201D, \u2018Tom\u2019"), "\"hi\", 'tom'", true},
        KeyCase{"FinalMark", "How are you?", "how are you", true},
        KeyCase{"FinalMarkAfterABlank", "Hello !", "hello", true},
        KeyCase{"InnerMarkCounts", "a.m", "am", false},
        KeyCase{"HyphenCounts", "ice-cream", "ice cream", false},
        KeyCase{"OtherWord", "apple", "apples", false}),
    [](const auto& info) { return std::string(info.param.name); });

// What is shown and spoken keeps its case but not the input method's forms.
TEST(TidyEnglish, KeepsCaseAndFoldsTheRest) {
    EXPECT_EQ(TidyEnglish(QString::fromUtf8("\uFF22\uFF55\uFF53\u3000 stop\u2019s  ")), "Bus stop's");
}

}  // namespace
}  // namespace ws::test
