// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report's words to practise for one unit: those last answered wrong joined by those whose
// spelling the review has due, the likeliest forgotten spelling first; and the words the child
// recognises but cannot yet spell.

#include "progress/progressstore.h"
#include "progress/reportreads.h"

#include <QStringList>

#include <vector>

namespace ws {

class ReviewPlan;

struct PractiseRow {
    PractiseWord word;
    bool due = false;  // listed because its spelling is due, not for its last answer
};

// `misses` as the store lists them for `book`/`unit`. Words never spelt come after the spelt
// ones, in the store's order.
std::vector<PractiseRow> WordsToSpellAgain(const std::vector<PractiseWord>& misses,
                                           const ReviewPlan& plan, int book, int unit);
std::vector<PractiseRow> PlainRows(const std::vector<PractiseWord>& misses);
// The last column: the latest answer, or that the review asks for the word today.
QString PractiseNote(const PractiseRow& row);
QStringList RecognisedNotSpelt(const ReviewPlan& plan, int book, int unit);
// "认识但还不会写：cat、dog", or empty.
QString RecognisedText(const QStringList& words);

}  // namespace ws
