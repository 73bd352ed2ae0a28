// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/signalcloser.h"

#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace ws {

namespace {
// Carries a signal from its handler to the event loop through a process-wide, non-blocking pipe:
// OnSignal sets a flag and writes a byte, and the notifier wakes Drain, which runs the callback.
// The pipe stays open for later closers, while destroying a closer restores the default signal
// actions.
int g_pipe[2] = {-1, -1};
std::atomic<bool> g_received{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnSignal(int) {
    // write may change errno under the code the signal interrupted.
    const int saved = errno;
    g_received.store(true);
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}
}  // namespace

SignalCloser::SignalCloser(std::function<void()> close, QObject* parent)
    : QObject(parent), close_(std::move(close)) {
    // Without a pipe no handler is installed.
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalCloser::Drain);
    struct sigaction sa = {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
}

SignalCloser::~SignalCloser() {
    struct sigaction sa = {};
    sa.sa_handler = SIG_DFL;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
}

bool SignalCloser::Received() { return g_received.load(); }

void SignalCloser::Drain() {
    char buf[64];
    bool any = false;
    while (::read(g_pipe[0], buf, sizeof buf) > 0) any = true;
    // Several bytes read in one go lead to one call.
    if (any && close_) close_();
}

}  // namespace ws
