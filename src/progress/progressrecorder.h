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
    ProgressRound StartRound(const RoundKey& key) const { return ProgressRound{key, {}}; }
    // Stamps the time and writes the answer; never throws.
    void Record(ProgressRound& round, Answer answer);

    ProgressStore* store() { return usable() ? store_.get() : nullptr; }
    bool usable() const { return store_ && !failed_; }

private:
    void Unavailable();

    std::unique_ptr<ProgressStore> store_;
    std::function<QDateTime()> now_;
    bool tried_ = false;
    bool failed_ = false;
};

}  // namespace ws
