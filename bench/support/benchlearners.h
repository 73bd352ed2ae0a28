// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The learners a benchmark's store is filled for: the store's first learner and `count - 1`
// more, made through the store as the program makes them; their ids in that order.

#include "progress/progressstore.h"

#include <QString>

#include <vector>

namespace ws::bench {

inline std::vector<qint64> MakeLearners(const QString& path, int count) {
    ProgressStore store(path);
    if (!store.Open()) qFatal("cannot open %s", qPrintable(store.LastError()));
    std::vector<qint64> learners{store.learners().First()};
    for (int i = 1; i < count; ++i) {
        qint64 id = 0;
        if (store.learners().Add(QStringLiteral("孩子%1").arg(i), &id) != LearnerEdit::Done)
            qFatal("cannot add a learner");
        learners.push_back(id);
    }
    return learners;
}

}  // namespace ws::bench
