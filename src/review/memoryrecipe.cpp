// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/memoryrecipe.h"

#include "review/fsrs.h"
#include "review/wordmemory.h"
#include "text/wordkey.h"

#include <QCryptographicHash>

namespace ws {

namespace {

// Bumped when the kept rows change their form.
constexpr char kKeptForm[] = "kept-form-2";  // two memories; places and recognition in JSON

QString Fingerprint() {
    QString text = QString::fromLatin1(kKeptForm);
    // The model: a walk through every rating, same-day answers and long gaps.
    std::optional<MemoryState> state;
    const int gaps[] = {0, 0, 1, 3, 0, 10, 40, 400, 5000, 40000};
    int step = 0;
    for (int gap : gaps)
        for (Rating r : {Rating::Again, Rating::Hard, Rating::Good, Rating::Easy}) {
            const ReviewStep next = NextReview(state, r, state ? gap + step++ % 3 : 0);
            state = next.state;
            text += QStringLiteral(";%1,%2,%3,%4")
                        .arg(next.state.stability, 0, 'g', 17)
                        .arg(next.state.difficulty, 0, 'g', 17)
                        .arg(next.scheduledDays)
                        .arg(Retrievability(next.state, gap), 0, 'g', 17);
        }
    // The rating table and which memory each outcome is part of.
    for (int o = int(Outcome::Right); o <= int(Outcome::SolvedWithHint); ++o)
        text += QStringLiteral(";%1:%2:%3")
                    .arg(OutcomeCode(Outcome(o)))
                    .arg(int(RatingOf(Outcome(o))))
                    .arg(MemoryCode(MemoryOf(Outcome(o))));
    // The word-key rules, by what they make of texts that exercise each of them.
    for (const char16_t* probe :
         {u"Apple", u"  ice   cream ", u"it\u2019s", u"it's", u"\uFF21\uFF22\uFF23", u"How  are  you?",
          u"Good  morning!", u"o.k.", u"T-shirt", u"Mr. Li", u"\u00C9t\u00E9", u"", u"..."})
        text += QLatin1Char(';') + WordKey(QString::fromUtf16(probe));
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

}  // namespace

QString MemoryRecipe(const QTimeZone& zone) {
    static const QString fingerprint = Fingerprint();
    return QString::fromUtf8(zone.id()) + QLatin1Char(';') + fingerprint;
}

}  // namespace ws
