// SPDX-License-Identifier: GPL-3.0-or-later
// The checking rules of dictation as a table of typed text -> verdict, and the alignment
// that marks the differing letters.
#include "games/dictationcheck.h"

#include <gtest/gtest.h>

namespace ws::test {
namespace {

struct CheckCase {
    const char* name;
    const char* typed;  // UTF-8
    const char* spelling;
    bool phrase;
    DictationVerdict verdict;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class DictationCheckTable : public ::testing::TestWithParam<CheckCase> {};

TEST_P(DictationCheckTable, Verdict) {
    const CheckCase& c = GetParam();
    EXPECT_EQ(CheckSpelling(QString::fromUtf8(c.typed), QString::fromUtf8(c.spelling), c.phrase),
              c.verdict);
}

using V = DictationVerdict;
INSTANTIATE_TEST_SUITE_P(
    Rules, DictationCheckTable,
    ::testing::Values(
        CheckCase{"exact", "apple", "apple", false, V::Right},
        CheckCase{"case", "APPLE", "Apple", false, V::Right},
        CheckCase{"blanks_at_the_ends", "  apple\t", " apple ", false, V::Right},
        CheckCase{"blanks_between_words", "ice    cream", "ice cream", false, V::Right},
        CheckCase{"inner_blank_counts", "icecream", "ice cream", false, V::Wrong},
        CheckCase{"blank_added_inside", "ap ple", "apple", false, V::Wrong},
        CheckCase{"curly_apostrophe", "o\u2019clock", "o'clock", false, V::Right},
        CheckCase{"apostrophe_counts", "oclock", "o'clock", false, V::Wrong},
        CheckCase{"hyphen", "T-shirt", "T-shirt", false, V::Right},
        CheckCase{"hyphen_counts", "Tshirt", "T-shirt", false, V::Wrong},
        CheckCase{"hyphen_as_blank", "T shirt", "T-shirt", false, V::Wrong},
        CheckCase{"full_width_letters", "\uFF41\uFF50\uFF50\uFF4C\uFF45", "apple", false, V::Right},
        CheckCase{"full_width_blank", "ice\u3000cream", "ice cream", false, V::Right},
        CheckCase{"wrong_letter", "appel", "apple", false, V::Wrong},
        CheckCase{"letter_missing", "aple", "apple", false, V::Wrong},
        CheckCase{"empty", "", "apple", false, V::Empty},
        CheckCase{"only_blanks", "   ", "apple", false, V::Empty},
        CheckCase{"phrase_mark_left_out", "how are you", "How are you?", true, V::Right},
        CheckCase{"phrase_mark_typed", "How are you?", "How are you?", true, V::Right},
        CheckCase{"phrase_blank_before_mark", "How are you ?", "How are you?", true, V::Right},
        CheckCase{"phrase_other_mark", "How are you!", "How are you?", true, V::Wrong},
        CheckCase{"word_mark_counts", "Mr", "Mr.", false, V::Wrong},
        CheckCase{"phrase_full_stop", "Good morning", "Good morning.", true, V::Right}),
    [](const auto& info) { return std::string(info.param.name); });

QString Marks(const std::vector<MarkedChar>& chars) {
    QString s;
    for (const MarkedChar& c : chars) s += c.differs ? QLatin1Char('^') : QLatin1Char('.');
    return s;
}

TEST(DictationAlignment, MarksOnlyTheLettersThatDiffer) {
    // A swapped pair, a missing letter, a surplus one, and case alone is no difference.
    auto a = AlignSpelling("appel", "apple");
    EXPECT_EQ(Marks(a.typed), "...^^");
    EXPECT_EQ(Marks(a.spelling), "...^^");
    a = AlignSpelling("aple", "apple");
    EXPECT_EQ(Marks(a.typed), "....");
    EXPECT_EQ(Marks(a.spelling).count('^'), 1);
    a = AlignSpelling("Tshirtt", "T-shirt");
    EXPECT_EQ(Marks(a.spelling), ".^.....");
    EXPECT_EQ(Marks(a.typed).count('^'), 1);
    a = AlignSpelling("APPLE", "apple");
    EXPECT_EQ(Marks(a.typed), ".....");
}

TEST(DictationAlignment, RichTextKeepsTypedMarkupAsText) {
    const QString html = AlignmentHtml(AlignSpelling("<b>", "bee"));
    EXPECT_TRUE(html.contains("&lt;"));
    EXPECT_FALSE(html.contains("<b>"));
}

}  // namespace
}  // namespace ws::test
