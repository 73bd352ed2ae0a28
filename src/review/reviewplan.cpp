// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/reviewplan.h"

#include <algorithm>
#include <map>

namespace ws {

// Sorts one learner's words into lists once, at construction, and answers every later question
// from those lists. Words with a known spelling go into all_, from which the due list, the counts
// per day and the text for an idle day are derived. Words recognised but not currently spelt are
// kept apart, and one whose spelling is due can stand in both. The entries hold pointers into the
// caller's words.
ReviewPlan::ReviewPlan(const std::vector<LearnerWord>& words, QDate today,
                       std::optional<QString> pack)
    : today_(today) {
    for (const LearnerWord& w : words) {
        if (!w.spelling.known() && !w.recognition.known()) continue;
        const WordPlace* place = nullptr;
        if (pack) {
            const auto it = w.places.constFind(*pack);
            if (it == w.places.cend()) continue;
            place = &*it;
        } else if (!w.places.isEmpty()) {
            place = &*w.places.cbegin();
        }
        // A spelling never answered has retrievability 0 here, which is what puts such words at
        // the front of recognised_.
        const Entry e{&w, w.spelling.RetrievabilityOn(today), place};
        if (w.spelling.known()) all_.push_back(e);
        if (w.recognition.known() && w.recognition.dueDay() > today &&
            (!w.spelling.known() || w.spelling.dueDay() <= today))
            recognised_.push_back(e);
    }
    std::stable_sort(recognised_.begin(), recognised_.end(), [](const Entry& a, const Entry& b) {
        return a.retrievability < b.retrievability;
    });
    // Ties (the same state and day) in the words' own order, so a session is the same each
    // time it is opened.
    std::stable_sort(all_.begin(), all_.end(), [](const Entry& a, const Entry& b) {
        return a.retrievability < b.retrievability;
    });
    // Filtering after the sort lets due_ inherit the order of all_ without a sort of its own.
    for (const Entry& e : all_)
        if (e.word->spelling.dueDay() <= today_) due_.push_back(e);
}


namespace {

std::vector<ReviewPlan::Entry> First(const std::vector<ReviewPlan::Entry>& entries, int max) {
    // A negative max gives an empty list, and one beyond the size gives the whole list.
    return {entries.begin(),
            entries.begin() + std::min<qsizetype>(std::max(0, max), qsizetype(entries.size()))};
}

}  // namespace

std::vector<ReviewPlan::Entry> ReviewPlan::Due(int max) const { return First(due_, max); }

std::vector<ReviewPlan::Entry> ReviewPlan::Weakest(int max) const { return First(all_, max); }

std::vector<ReviewPlan::Entry> ReviewPlan::RecognisedNotSpelt(int max) const {
    return First(recognised_, max);
}

int ReviewPlan::DueWithin(int days) const {
    // Today is the first of the days, so 7 reaches to today plus 6; overdue words are included.
    const QDate last = today_.addDays(days - 1);
    return static_cast<int>(std::count_if(all_.begin(), all_.end(), [&](const Entry& e) {
        return e.word->spelling.dueDay() <= last;
    }));
}

std::array<int, 14> ReviewPlan::DuePerDay() const {
    std::array<int, 14> counts{};
    for (const Entry& e : all_) {
        const qint64 in = today_.daysTo(e.word->spelling.dueDay());
        // A word 3 days overdue gives -3 and lands in slot 0; one due in 14 days or later is left
        // out.
        if (in < 14) ++counts[static_cast<size_t>(std::max<qint64>(0, in))];
    }
    return counts;
}

QString ReviewPlan::NothingDueText() const {
    std::map<QDate, int> byDay;
    for (const Entry& e : all_) ++byDay[e.word->spelling.dueDay()];
    // upper_bound skips today and anything overdue, so the text names the first later day that has
    // words.
    const auto next = byDay.upper_bound(today_);
    if (next == byDay.end()) return QStringLiteral("还没有要复习的单词");
    const qint64 in = today_.daysTo(next->first);
    const QString when = in == 1   ? QStringLiteral("明天")
                         : in == 2 ? QStringLiteral("后天")
                                   : QStringLiteral("%1月%2日").arg(next->first.month()).arg(next->first.day());
    return QStringLiteral("%1有 %2 个单词要复习").arg(when).arg(next->second);
}

}  // namespace ws
