// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The form in which the program compares English texts: what dictation checks a typed answer
// by, and what makes two answers the same word for the review.

#include <QString>

namespace ws {

// NFKC, one kind of apostrophe, blanks trimmed and collapsed, lower case.
QString FoldForCheck(const QString& text);

// FoldForCheck without a phrase's final . ? ! : "Good morning!" and "good  morning" are one word.
QString WordKey(const QString& english);

}  // namespace ws
