// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of the socket wait: WSAPoll cannot watch a pipe, so the breaker is a flag
// that a wait looks at between short polls of the socket.
#include "platform/socketwait.h"

#include <algorithm>
#include <atomic>

#include <winsock2.h>

namespace ws {

namespace {
constexpr long long kSliceMs = 50;
std::atomic_ref<int> Flag(const int& slot) { return std::atomic_ref<int>(const_cast<int&>(slot)); }
}  // namespace

// fds_[0] stays -1 (no descriptor to watch); fds_[1] holds the broken flag.
WaitBreaker::WaitBreaker() { fds_[1] = 0; }
WaitBreaker::~WaitBreaker() = default;
void WaitBreaker::Break() { Flag(fds_[1]).store(1); }
bool WaitBreaker::broken() const { return Flag(fds_[1]).load() != 0; }

SocketWait WaitForSocket(int socket, bool read, bool write, const WaitBreaker& breaker,
                         std::chrono::steady_clock::time_point deadline) {
    if (socket < 0) return SocketWait::Failed;
    WSAPOLLFD p{static_cast<SOCKET>(socket), short((read ? POLLRDNORM : 0) | (write ? POLLWRNORM : 0)), 0};
    for (;;) {
        if (breaker.broken()) return SocketWait::Broken;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return SocketWait::TimedOut;
        const int n = ::WSAPoll(&p, 1, int(std::min(left.count(), kSliceMs)));
        if (n < 0) return SocketWait::Failed;
        // An error or hang-up is for libpq to read and report.
        if (n > 0) return SocketWait::Ready;
    }
}

}  // namespace ws
