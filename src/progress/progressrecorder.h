// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the panels hand their finished answers to. The store is opened once, after the
// window's first paint or at the first answer, whichever comes first; when it cannot be
// opened or a write fails, the child is told once that results will not be kept this time,
// and the program goes on without them.

#include "progress/progressstore.h"

#include <functional>
#include <memory>

namespace ws {

class ProgressRecorder {
public:
    // `store` may be null: nothing is kept (tests of panels that do not look at progress).
    explicit ProgressRecorder(std::unique_ptr<ProgressStore> store = nullptr,
                              std::function<QDateTime()> now = {});

    // Shown once, the first time the store turns out unusable.
    std::function<void()> onUnavailable;

    bool Open();  // true when answers are kept
    // Where a new round of the open unit belongs: the open pack and the chosen learner.
    RoundKey Key(int book, int unit) const { return {Activity::UnitTest, book, unit, 0, pack_, learner_}; }
    ProgressRound StartRound(const RoundKey& key) const { return ProgressRound{key, {}}; }
    void SetPack(QString pack) { pack_ = std::move(pack); }
    const QString& pack() const { return pack_; }
    void SetLearner(qint64 learner) { learner_ = learner; }
    qint64 learner() const { return learner_; }
    // Stamps the time and writes the answer; never throws.
    void Record(ProgressRound& round, Answer answer);

    ProgressStore* store() { return usable() ? store_.get() : nullptr; }
    bool usable() const { return store_ && !failed_; }

private:
    void Unavailable();

    std::unique_ptr<ProgressStore> store_;
    std::function<QDateTime()> now_;
    QString pack_;
    qint64 learner_ = 0;
    bool tried_ = false;
    bool failed_ = false;
};

}  // namespace ws
