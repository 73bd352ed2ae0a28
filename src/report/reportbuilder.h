// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the score report holds for one learner: the unit table's figures, the chosen unit's
// rounds and words to practise (with the review's: the likeliest forgotten spelling first)
// and those recognised but not yet spelt, today's review figures. The
// window shows it and the printer prints it; this reads the store and the review's plan.

#include "report/reportexport.h"

namespace ws {

class ProgressStore;
class ReviewPlan;

class ReportBuilder {
public:
    // `store` may be null (no store this run): no records then. `learner` 0: the store's
    // first. `review`: that learner's plan as of today (absent: no review figures); it must
    // outlive what is built from it.
    explicit ReportBuilder(const ProgressStore* store, qint64 learner = 0,
                           const ReviewPlan* review = nullptr);

    // The unit studied last comes chosen.
    ReportContent Build() const;
    // The unit at `row` of the table becomes the chosen one, with its rounds and words.
    void Choose(ReportContent& content, int row) const;

    const ProgressStore* store() const { return store_; }
    qint64 learner() const { return learner_; }

private:
    const ProgressStore* store_;
    qint64 learner_;
    const ReviewPlan* review_;
};

}  // namespace ws
