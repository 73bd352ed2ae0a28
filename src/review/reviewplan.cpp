// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/reviewplan.h"

#include <algorithm>
#include <map>

namespace ws {

// Keeps one list of the words that have a memory and answers the questions about the review from
// it. The constructor filters by pack, scores each word for today, sorts, and then copies the due
// words to a second list, which so keeps the same order. The other methods read these lists and
// change nothing. Entries hold pointers to the words and their places, so neither may move or
// change while the plan is in use.
ReviewPlan::ReviewPlan(const std::vector<LearnerWord>& words, QDate today,
                       std::optional<QString> pack)
    : today_(today) {
    for (const LearnerWord& w : words) {
        if (!w.memory.known()) continue;
        const WordPlace* place = nullptr;
        if (pack) {
            const auto it = w.places.constFind(*pack);
            if (it == w.places.cend()) continue;
            place = &*it;
        } else if (!w.places.isEmpty()) {
            place = &*w.places.cbegin();
        }
        all_.push_back({&w, w.memory.RetrievabilityOn(today), place});
    }
    // Ties (the same state and day) in the words' own order, so a session is the same each
    // time it is opened.
    std::stable_sort(all_.begin(), all_.end(), [](const Entry& a, const Entry& b) {
        return a.retrievability < b.retrievability;
    });
    // Runs after the sort, so due_ needs none of its own. A word last answered on the 1st with 3
    // scheduled days is due from the 4th on.
    for (const Entry& e : all_)
        if (e.word->memory.dueDay() <= today_) due_.push_back(e);
}

std::vector<ReviewPlan::Entry> ReviewPlan::Due(int max) const {
    // The count is clamped at both ends: -1 gives no entries, and 20 with 7 due gives 7.
    return {due_.begin(), due_.begin() + std::min<qsizetype>(std::max(0, max), due_.size())};
}

std::vector<ReviewPlan::Entry> ReviewPlan::Weakest(int max) const {
    return {all_.begin(), all_.begin() + std::min<qsizetype>(std::max(0, max), all_.size())};
}

int ReviewPlan::DueWithin(int days) const {
    // Today is the first of the days, so 1 ends today and 7 ends six days from now.
    const QDate last = today_.addDays(days - 1);
    return static_cast<int>(std::count_if(all_.begin(), all_.end(), [&](const Entry& e) {
        return e.word->memory.dueDay() <= last;
    }));
}

std::array<int, 14> ReviewPlan::DuePerDay() const {
    std::array<int, 14> counts{};
    for (const Entry& e : all_) {
        // Negative for an overdue word: -5 is counted in slot 0, 13 in the last slot, and 14 is
        // left out.
        const qint64 in = today_.daysTo(e.word->memory.dueDay());
        if (in < 14) ++counts[static_cast<size_t>(std::max<qint64>(0, in))];
    }
    return counts;
}

QString ReviewPlan::NothingDueText() const {
    std::map<QDate, int> byDay;
    for (const Entry& e : all_) ++byDay[e.word->memory.dueDay()];
    // The first day strictly after today, as the map is sorted by date.
    const auto next = byDay.upper_bound(today_);
    if (next == byDay.end()) return QStringLiteral("还没有要复习的单词");
    const qint64 in = today_.daysTo(next->first);
    const QString when = in == 1   ? QStringLiteral("明天")
                         : in == 2 ? QStringLiteral("后天")
                                   : QStringLiteral("%1月%2日").arg(next->first.month()).arg(next->first.day());
    return QStringLiteral("%1有 %2 个单词要复习").arg(when).arg(next->second);
}

}  // namespace ws
