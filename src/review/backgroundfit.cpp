// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/backgroundfit.h"

namespace ws {

// Runs the fit on the new thread without holding the mutex, so `progress()` stays readable. The
// flag is set under the lock, so a waiter in `Take()` cannot miss the wake between its check and
// its sleep.
BackgroundFit::BackgroundFit(std::vector<FitCard> cards, MemoryParameters baseline,
                             FitOptions options)
    : thread_([this, cards = std::move(cards), baseline, options](std::stop_token stop) {
          auto judged = MemoryFit(options).FitAndJudge(
              cards, baseline, stop, [this](int done, int) { progress_.store(done); });
          std::lock_guard lock(mutex_);
          outcome_ = std::move(judged);
          done_.store(true);
          finished_.notify_all();
      }) {}

// The jthread member then joins as it is destroyed, before the mutex and outcome its body uses.
BackgroundFit::~BackgroundFit() {
    thread_.request_stop();
}

// Moves the outcome out, so one call has the use of it.
std::optional<JudgedFit> BackgroundFit::Take() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return done_.load(); });
    return std::move(outcome_);
}

}  // namespace ws
