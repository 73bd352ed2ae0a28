// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules by which a typed answer is checked against a word's spelling, and the letter
// alignment shown after a miss. Case, surplus blanks, the kind of apostrophe and full-width
// forms from an input method do not count; a phrase's final . ? ! may be left out.
// Letters, apostrophes, hyphens and inner blanks count.

#include "text/wordkey.h"

#include <QString>

#include <vector>

namespace ws {

enum class DictationVerdict { Empty, Right, Wrong };

// `isPhrase`: the word is a phrase or sentence (more than one word, or not a single word
// in the unit's list), so its final mark is optional.
DictationVerdict CheckSpelling(const QString& typed, const QString& spelling, bool isPhrase);

struct MarkedChar {
    QChar ch;
    bool differs = false;
};
struct SpellingAlignment {
    std::vector<MarkedChar> typed;     // as typed (folded blanks), the surplus and wrong marked
    std::vector<MarkedChar> spelling;  // the right spelling, the missing and wrong marked
    // Per gap of the typed text (before typed[i], the last one after it): letters missing there.
    std::vector<int> missingBefore;
};

// A least-edit alignment of the typed text to the spelling, case-insensitive. A phrase's
// final mark left out is no difference (`isPhrase` as for CheckSpelling).
SpellingAlignment AlignSpelling(const QString& typed, const QString& spelling,
                                bool isPhrase = false);

// The two lines as rich text, the differing letters in red; every character escaped.
QString AlignmentHtml(const SpellingAlignment& alignment);

// Only the typed line, so a second try is no copying: the wrong letters in red and a red mark
// where letters are missing.
QString TypedMarksHtml(const SpellingAlignment& alignment);

}  // namespace ws
