// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `wordstudy --evaluate-memory [FILE.csv]`: how well each parameter set predicts each
// learner's later-day spelling answers, and all learners' together, read from the store
// without changing it. One row per learner (and one for all) and set: the answers, the
// predictions scored, the log loss and the RMSE over bins of predicted recall.

#include "review/memoryparameters.h"
#include "review/recallyardstick.h"

#include <QString>

#include <vector>

namespace ws {

struct NamedParameters {
    QString name;  // "defaults", or what a fitted set was fitted on
    MemoryParameters parameters;
};

struct MemoryEvaluationRow {
    QString learner;  // empty for all learners together
    QString parameters;
    long long answers = 0;  // spelling answers read
    RecallScore score;
};

// The rows, learners in the order they first answered and the row for all last; or, in
// `why`, the reason the store could not be read.
std::vector<MemoryEvaluationRow> EvaluateMemory(const QString& storePath,
                                                const std::vector<NamedParameters>& sets,
                                                QString* why);

// The rows as CSV (CR LF lines), the all-learners row with an empty learner.
QString MemoryEvaluationCsv(const std::vector<MemoryEvaluationRow>& rows);

}  // namespace ws
