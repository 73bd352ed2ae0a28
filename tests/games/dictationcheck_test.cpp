// SPDX-License-Identifier: GPL-3.0-or-later
// The checking rules of dictation as a table of typed text -> verdict, and the alignment
// that marks the differing letters.
#include "games/dictationcheck.h"

#include <gtest/gtest.h>

namespace ws::test {
namespace {

// Pins how dictation judges a typed answer and how it shows the mistakes. One table runs typed
// text through CheckSpelling and compares the verdict. The other tests align the typed text with
// the spelling and look either at the marks for single letters or at the HTML made from them. The
// HTML is first reduced to brackets, so that a row can be read as the line the learner sees.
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
// Blanks at the ends are dropped and runs of them count as one, but a blank lost or added inside a
// word is wrong. Case, curly apostrophes and full-width forms are evened out first, so U+FF41
// equals "a". The phrase flag forgives a closing mark that was left out, not a different one: "how
// are you" is right for "How are you?", "How are you!" is wrong. For a single word "Mr" is not
// "Mr.".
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

// One sign per letter, a caret where it differs and a dot where it matches, so positions can be
// compared as a string.
QString Marks(const std::vector<MarkedChar>& chars) {
    QString s;
    for (const MarkedChar& c : chars) s += c.differs ? QLatin1Char('^') : QLatin1Char('.');
    return s;
}

TEST(DictationAlignment, MarksOnlyTheLettersThatDiffer) {
    // A swapped pair, a missing letter, a surplus one, and case alone is no difference.
    auto a = AlignSpelling("appel", "apple");
    // "app" matches, then "el" stands against "le": a swapped pair is marked as two wrong letters
    // on both sides.
    EXPECT_EQ(Marks(a.typed), "...^^");
    EXPECT_EQ(Marks(a.spelling), "...^^");
    a = AlignSpelling("aple", "apple");
    EXPECT_EQ(Marks(a.typed), "....");
    // Either p of "apple" can be taken as the missing one, so the number of marks is checked and
    // not their place.
    EXPECT_EQ(Marks(a.spelling).count('^'), 1);
    a = AlignSpelling("Tshirtt", "T-shirt");
    // The spelling has seven characters and lacks a partner for the hyphen at the second place. On
    // the typed side one of the two closing t's is surplus.
    EXPECT_EQ(Marks(a.spelling), ".^.....");
    EXPECT_EQ(Marks(a.typed).count('^'), 1);
    a = AlignSpelling("APPLE", "apple");
    EXPECT_EQ(Marks(a.typed), ".....");
}

TEST(DictationAlignment, RichTextKeepsTypedMarkupAsText) {
    const QString html = AlignmentHtml(AlignSpelling("<b>", "bee"));
    // The typed text becomes part of rich text, so its angle brackets must be escaped or "<b>"
    // would act as a tag and vanish from view.
    EXPECT_TRUE(html.contains("&lt;"));
    EXPECT_FALSE(html.contains("<b>"));
}

// The first miss shows only the typed line: [x] is red, [_] a red mark for missing letters.
struct FirstMissCase {
    const char* name;
    const char* typed;
    const char* spelling;
    bool phrase;
    const char* shown;
    const char* fullSpelling;  // the spelling line after the second miss
};

void PrintTo(const FirstMissCase& c, std::ostream* os) { *os << c.name; }

// Matches the exact markup, colour included, so a change of style in the HTML makes the rows fail
// until these strings follow it.
QString Brackets(QString html) {
    html.replace(QStringLiteral("<span style=\"color:#e00000\"><u>"), QStringLiteral("["));
    html.replace(QStringLiteral("</u></span>"), QStringLiteral("]"));
    html.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    return html;
}

class DictationFirstMiss : public ::testing::TestWithParam<FirstMissCase> {};

TEST_P(DictationFirstMiss, ShowsWhereTheTypedWordIsWrongAndNotTheSpelling) {
    const FirstMissCase& c = GetParam();
    const SpellingAlignment a = AlignSpelling(QString::fromUtf8(c.typed), QString::fromUtf8(c.spelling), c.phrase);
    // Both lines come from one alignment. This one must not give the answer away: a missing letter
    // shows as a mark without the letter.
    EXPECT_EQ(Brackets(TypedMarksHtml(a)).toStdString(), std::string("你写的：") + c.shown);
    // The part after the line break is the spelling line, where the missing letters are written
    // out.
    EXPECT_EQ(Brackets(AlignmentHtml(a)).section(QStringLiteral("<br>"), 1).toStdString(),
              std::string("正确的：") + c.fullSpelling);
}

// "ale" for "apple" gives "a[_]le": two missing letters in one gap share a mark, so their number
// stays hidden, while the spelling line shows "a[p][p]le". Of a doubled letter the first is
// marked, as in "app[l]le". A closing mark left out of a phrase stays unmarked in both lines, even
// when other letters are wrong, but after a single word it counts as missing: "Yes[_]".
INSTANTIATE_TEST_SUITE_P(
    Rows, DictationFirstMiss,
    ::testing::Values(
        FirstMissCase{"WrongLetter", "appke", "apple", false, "app[k]e", "app[l]e"},
        FirstMissCase{"SurplusLetter", "applle", "apple", false, "app[l]le", "apple"},
        FirstMissCase{"MissingInside", "aple", "apple", false, "a[_]ple", "a[p]ple"},
        FirstMissCase{"MissingTwoInOneGap", "ale", "apple", false, "a[_]le", "a[p][p]le"},
        FirstMissCase{"MissingAtTheEnd", "appl", "apple", false, "appl[_]", "appl[e]"},
        FirstMissCase{"MissingAtTheStart", "pple", "apple", false, "[_]pple", "[a]pple"},
        FirstMissCase{"MarkupStaysText", "<b", "bee", false, "[_][&lt;][b]", "[b][e][e]"},
        FirstMissCase{"PhraseMarkLeftOut", "Thank you", "Thank you.", true, "Thank you", "Thank you."},
        FirstMissCase{"PhraseMarkLeftOutAndALetterWrong", "Thank yuo", "Thank you.", true,
                      "Thank y[u][o]", "Thank y[o][u]."},
        FirstMissCase{"PhraseWithAnotherMark", "Thank you?", "Thank you.", true, "Thank you[?]",
                      "Thank you[.]"},
        FirstMissCase{"WordMarkCounts", "Yes", "Yes.", false, "Yes[_]", "Yes[.]"}),
    [](const ::testing::TestParamInfo<FirstMissCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ws::test
