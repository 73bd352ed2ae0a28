// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/dictationcheck.h"

#include <algorithm>

namespace ws {

namespace {

// Decides whether a typed answer is right and, separately, lines it up with the spelling letter by
// letter for display. CheckSpelling compares folded texts and returns only a verdict.
// AlignSpelling works on tidied texts, fills an edit-distance table and walks it back to mark
// wrong, surplus and missing letters. Its result feeds AlignmentHtml, which shows both lines, or
// TypedMarksHtml, which shows only the typed one.
bool IsFinalMark(QChar c) {
    return c == QLatin1Char('.') || c == QLatin1Char('?') || c == QLatin1Char('!');
}

}  // namespace

DictationVerdict CheckSpelling(const QString& typed, const QString& spelling, bool isPhrase) {
    QString t = FoldForCheck(typed);
    if (t.isEmpty()) return DictationVerdict::Empty;
    QString s = FoldForCheck(spelling);
    if (isPhrase && !s.isEmpty() && IsFinalMark(s.back())) {
        // Left out, or the same mark: both right. Another mark is a wrong answer.
        if (!t.isEmpty() && t.back() == s.back()) t.chop(1);
        // The spelling loses its mark in either case, the typed text only a matching one. For
        // "Thank you!" both "thank you" and "thank you!" come out equal, while "thank you?" keeps
        // its mark and is Wrong.
        s.chop(1);
        // Taking off the mark can bare a blank that stood before it, as in "you !".
        t = t.trimmed();
        s = s.trimmed();
    }
    return t == s ? DictationVerdict::Right : DictationVerdict::Wrong;
}

SpellingAlignment AlignSpelling(const QString& typedText, const QString& spellingText,
                                bool isPhrase) {
    const QString a = TidyEnglish(typedText);
    QString b = TidyEnglish(spellingText);
    QChar optionalMark;
    // The mark is set aside only when the typed text ends in no final mark. If it ends in another
    // one, both marks stay in and the alignment shows them as different.
    if (isPhrase && !b.isEmpty() && IsFinalMark(b.back()) &&
        (a.isEmpty() || !IsFinalMark(a.back()))) {
        optionalMark = b.back();
        b.chop(1);
    }
    const QString fa = a.toCaseFolded(), fb = b.toCaseFolded();
    // Case folding keeps the length of the letters words use; fall back to no folding.
    const bool folded = fa.size() == a.size() && fb.size() == b.size();
    // The table and the marks share indexes with a and b, so folded texts serve only when both
    // kept their length.
    const QString& ca = folded ? fa : a;
    const QString& cb = folded ? fb : b;
    const int n = static_cast<int>(a.size()), m = static_cast<int>(b.size());
    std::vector<int> d(static_cast<size_t>((n + 1) * (m + 1)));
    // at(i, j) is the fewest edits between the first i typed and the first j spelling characters.
    // Row and column 0 stand for an empty side, hence the extra one in each size.
    auto at = [&](int i, int j) -> int& { return d[static_cast<size_t>(i * (m + 1) + j)]; };
    for (int i = 0; i <= n; ++i) at(i, 0) = i;
    for (int j = 0; j <= m; ++j) at(0, j) = j;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= m; ++j)
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1,
                                 at(i - 1, j - 1) + (ca[i - 1] == cb[j - 1] ? 0 : 1)});
    SpellingAlignment out;
    out.typed.resize(static_cast<size_t>(n));
    out.spelling.resize(static_cast<size_t>(m));
    out.missingBefore.assign(static_cast<size_t>(n + 1), 0);
    for (int i = 0; i < n; ++i) out.typed[static_cast<size_t>(i)].ch = a[i];
    for (int j = 0; j < m; ++j) out.spelling[static_cast<size_t>(j)].ch = b[j];
    int i = n, j = m;
    // Walks from the full texts back to the start, preferring a pair over a surplus letter and
    // that over a missing one. For "aple" against "apple" it pairs e, l and p, then finds the
    // first p of the spelling missing, so missingBefore[1] becomes 1, and last pairs a. With j at
    // 0 only the surplus step fits, with i at 0 only the missing one.
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0 && at(i, j) == at(i - 1, j - 1) + (ca[i - 1] == cb[j - 1] ? 0 : 1)) {
            const bool differs = ca[i - 1] != cb[j - 1];
            out.typed[static_cast<size_t>(i - 1)].differs = differs;
            out.spelling[static_cast<size_t>(j - 1)].differs = differs;
            --i;
            --j;
        } else if (i > 0 && at(i, j) == at(i - 1, j) + 1) {
            out.typed[static_cast<size_t>(--i)].differs = true;  // surplus
        } else {
            out.spelling[static_cast<size_t>(--j)].differs = true;  // missing
            ++out.missingBefore[static_cast<size_t>(i)];
        }
    }
    // Put back unmarked, so the right spelling is shown whole without counting the omission as a
    // miss.
    if (!optionalMark.isNull()) out.spelling.push_back({optionalMark, false});
    return out;
}

namespace {

// Inserts `html` as it is, so the caller must have escaped it.
QString Red(const QString& html) {
    return QStringLiteral("<span style=\"color:#e00000\"><u>%1</u></span>").arg(html);
}

QString CharHtml(const MarkedChar& c) {
    // A marked blank must show; a plain one lets a long phrase wrap between its words.
    const QString ch = c.ch == QLatin1Char(' ') ? (c.differs ? QStringLiteral("&nbsp;") : QStringLiteral(" "))
                                                : QString(c.ch).toHtmlEscaped();
    return c.differs ? Red(ch) : ch;
}

QString Line(const std::vector<MarkedChar>& chars) {
    QString html;
    for (const MarkedChar& c : chars) html += CharHtml(c);
    return html;
}

}  // namespace

QString AlignmentHtml(const SpellingAlignment& alignment) {
    // Both lines go into one arg call: with two chained calls, a "%2" typed by the user would be
    // taken for a placeholder.
    return QStringLiteral("你写的：%1<br>正确的：%2").arg(Line(alignment.typed), Line(alignment.spelling));
}

QString TypedMarksHtml(const SpellingAlignment& alignment) {
    // One mark per gap however many letters are missing there: the count would be a hint.
    const QString missing = Red(QStringLiteral("_"));
    QString html;
    for (size_t i = 0; i < alignment.typed.size(); ++i) {
        if (i < alignment.missingBefore.size() && alignment.missingBefore[i] > 0) html += missing;
        html += CharHtml(alignment.typed[i]);
    }
    // The last gap lies after the final typed letter, which the loop does not reach. The size test
    // makes sure back() is that gap and not one before a letter.
    if (!alignment.missingBefore.empty() && alignment.missingBefore.back() > 0 &&
        alignment.missingBefore.size() == alignment.typed.size() + 1)
        html += missing;
    return QStringLiteral("你写的：%1").arg(html);
}

}  // namespace ws
