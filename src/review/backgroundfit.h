// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A memory fit on a thread of its own, so a window stays responsive while a class's answers
// are fitted: its progress can be read at any time, it stops when asked (or when the object
// goes), and its outcome is taken once it is done.

#include "review/memoryfit.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace ws {

class BackgroundFit {
public:
    BackgroundFit(std::vector<FitCard> cards, MemoryParameters baseline, FitOptions options = {});
    ~BackgroundFit();  // asks the fit to stop and waits for its thread
    BackgroundFit(const BackgroundFit&) = delete;
    BackgroundFit& operator=(const BackgroundFit&) = delete;

    int progress() const { return progress_.load(); }  // 0..1000
    void Stop() { thread_.request_stop(); }
    bool done() const { return done_.load(); }
    // Waits for the fit; empty when it was stopped first.
    std::optional<JudgedFit> Take();

private:
    std::atomic<int> progress_{0};
    std::atomic<bool> done_{false};
    std::mutex mutex_;
    std::condition_variable finished_;
    std::optional<JudgedFit> outcome_;
    std::jthread thread_;  // last: it starts once everything it uses is made
};

}  // namespace ws
