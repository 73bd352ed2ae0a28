// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/reportbuilder.h"

#include "progress/learnerlist.h"
#include "progress/progressstore.h"
#include "progress/reportreads.h"
#include "report/practisewords.h"
#include "review/reviewplan.h"

namespace ws {

// Gathers one learner's report from the store and the review plan. Build reads the unit table,
// picks the unit studied last and passes its row to Choose, which fills the fields that depend on
// the chosen unit. Choose can then be called again on the same content for another row. The
// builder holds plain pointers and owns neither source, so the store must outlive it too.
ReportBuilder::ReportBuilder(const ProgressStore* store, qint64 learner, const ReviewPlan* review)
    : store_(store), learner_(learner), review_(review) {}

ReportContent ReportBuilder::Build() const {
    ReportContent content;
    content.title = QStringLiteral("成绩汇报");
    if (review_)
        content.review = ReviewFigures{review_->DueCount(), review_->DueWithin(7),
                                       review_->DuePerDay(), review_->NothingDueText()};
    // The review figures are already set here, so they remain even without a store.
    if (!store_) return content;
    content.units = store_->report().Units(learner_);
    // The paper names whose figures these are.
    const qint64 id = store_->learners().Id(learner_);
    const std::vector<Learner> learners = store_->learners().All();
    for (const Learner& l : learners)
        if (l.id == id) content.learner = l.name;
    // As the main window's title: a name only where there is more than one child.
    if (learners.size() > 1 && !content.learner.isEmpty())
        content.title = QStringLiteral("成绩汇报 - %1").arg(content.learner);
    // With no units, chosen stays -1, which readers take as no unit to show.
    if (content.units.empty()) return content;
    int latest = 0;
    for (size_t i = 1; i < content.units.size(); ++i)
        if (content.units[i].lastStudied > content.units[static_cast<size_t>(latest)].lastStudied)
            latest = static_cast<int>(i);
    Choose(content, latest);
    return content;
}

void ReportBuilder::Choose(ReportContent& content, int row) const {
    // A row outside the table leaves the content and its earlier choice untouched.
    if (!store_ || row < 0 || row >= static_cast<int>(content.units.size())) return;
    content.chosen = row;
    const UnitProgress& u = content.units[static_cast<size_t>(row)];
    content.history = store_->report().History(u.book, u.unit, u.pack, learner_);
    const std::vector<PractiseWord> misses =
        store_->report().WordsToPractise(u.book, u.unit, u.pack, learner_);
    // The review's spelling due joins the misses, the likeliest forgotten first.
    content.practise = review_ ? WordsToSpellAgain(misses, *review_, u.book, u.unit) : PlainRows(misses);
    content.recognised =
        review_ ? RecognisedText(RecognisedNotSpelt(*review_, u.book, u.unit)) : QString();
    // A due word of this unit would have joined the list above, so the count is given only when
    // that list is empty.
    content.dueElsewhere = review_ && content.practise.empty() ? review_->DueCount() : 0;
}

}  // namespace ws
