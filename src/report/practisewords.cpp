// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/practisewords.h"

#include "report/reportfigures.h"
#include "review/reviewplan.h"
#include "text/wordkey.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <climits>

namespace ws {

namespace {

// Builds the list of words to spell again for one unit, and the line of words recognised but not
// yet spelt. WordsToSpellAgain starts from PlainRows, adds the unit's due spellings from the
// review plan, then orders the whole by how likely each word is forgotten. Words are compared by
// WordKey, so the plan and the store need not write them alike. The functions keep no state, and
// an entry without a place belongs to no unit.
bool InUnit(const ReviewPlan::Entry& e, int book, int unit) {
    return e.place && e.place->book == book && e.place->unit == unit;
}

}  // namespace

std::vector<PractiseRow> PlainRows(const std::vector<PractiseWord>& misses) {
    std::vector<PractiseRow> rows;
    for (const PractiseWord& w : misses) rows.push_back({w, false});
    return rows;
}

std::vector<PractiseRow> WordsToSpellAgain(const std::vector<PractiseWord>& misses,
                                           const ReviewPlan& plan, int book, int unit) {
    std::vector<PractiseRow> rows = PlainRows(misses);
    QSet<QString> listed;
    for (const PractiseWord& w : misses) listed.insert(WordKey(w.english));
    for (const ReviewPlan::Entry& e : plan.Due(INT_MAX)) {
        // A missed word that is due as well stays one row, with its last outcome.
        if (!InUnit(e, book, unit) || listed.contains(WordKey(e.word->english))) continue;
        listed.insert(WordKey(e.word->english));
        // PractiseNote ignores the outcome of a due row, so RightFirst only fills the field.
        rows.push_back({{e.word->english, e.place->chinese, Outcome::RightFirst}, true});
    }
    QHash<QString, double> chance;
    for (const ReviewPlan::Entry& e : plan.Weakest(INT_MAX))
        chance.insert(WordKey(e.word->english), e.retrievability);
    std::stable_sort(rows.begin(), rows.end(), [&](const PractiseRow& a, const PractiseRow& b) {
        // A word the plan gives no chance counts as 2.0 and sorts last: 0.9, none, 0.4 becomes
        // 0.4, 0.9, none. The stable sort leaves equal rows in the order they were added.
        return chance.value(WordKey(a.word.english), 2.0) < chance.value(WordKey(b.word.english), 2.0);
    });
    return rows;
}

QString PractiseNote(const PractiseRow& row) {
    return row.due ? QStringLiteral("今天该复习") : OutcomeName(row.word.outcome);
}

QStringList RecognisedNotSpelt(const ReviewPlan& plan, int book, int unit) {
    QStringList words;
    for (const ReviewPlan::Entry& e : plan.RecognisedNotSpelt(INT_MAX))
        if (InUnit(e, book, unit)) words << e.word->english;
    return words;
}

QString RecognisedText(const QStringList& words) {
    if (words.isEmpty()) return {};
    return QStringLiteral("认识但还不会写：") + words.join(QStringLiteral("、"));
}

}  // namespace ws
