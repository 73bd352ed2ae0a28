// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The form in which the program and the packer compare English texts: what dictation checks a
// typed answer by, what makes two answers the same word for the review, and what a teacher's
// file name is matched to its word by.

#include <QString>

namespace ws {

// NFKC (full-width letters, digits and blanks become plain), one kind of apostrophe and of
// double quote, blanks trimmed and collapsed; case kept.
QString TidyEnglish(const QString& text);

// TidyEnglish, lower case.
QString FoldForCheck(const QString& text);

// FoldForCheck without a phrase's final . ? ! : "Good morning!" and "good  morning" are one word.
QString WordKey(const QString& english);

}  // namespace ws
