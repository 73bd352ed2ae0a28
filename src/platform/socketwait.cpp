// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/socketwait.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace ws {

// Waits on a socket with poll while watching a pipe that another thread can write to. Break puts a
// byte into the pipe and nothing here reads it, so the read end stays ready for current and later
// waits. If the pipe cannot be made, both ends are -1 and the breaker has no effect.
WaitBreaker::WaitBreaker() {
    if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) fds_[0] = fds_[1] = -1;
}

WaitBreaker::~WaitBreaker() {
    for (int fd : fds_)
        if (fd >= 0) ::close(fd);
}

void WaitBreaker::Break() {
    // The byte stays unread, so every later wait sees it too.
    if (fds_[1] >= 0) (void)!::write(fds_[1], "x", 1);
}

bool WaitBreaker::broken() const {
    if (fds_[0] < 0) return false;
    pollfd p{fds_[0], POLLIN, 0};
    // The zero timeout makes this a look at the pipe, not a wait.
    return ::poll(&p, 1, 0) > 0;
}

SocketWait WaitForSocket(int socket, bool read, bool write, const WaitBreaker& breaker,
                         std::chrono::steady_clock::time_point deadline) {
    if (socket < 0) return SocketWait::Failed;
    pollfd p[2] = {{socket, short((read ? POLLIN : 0) | (write ? POLLOUT : 0)), 0},
                   {breaker.fd(), POLLIN, 0}};
    for (;;) {
        // Worked out again on each pass, so a poll interrupted by a signal does not restart the
        // full wait. The cast drops fractions: 0.9 ms left counts as timed out.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return SocketWait::TimedOut;
        const int n = ::poll(p, breaker.fd() >= 0 ? 2 : 1, int(std::min<long long>(left.count(), 1 << 30)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return SocketWait::Failed;
        if (n == 0) return SocketWait::TimedOut;
        // Tested ahead of the socket, so a break wins when both are ready.
        if (breaker.fd() >= 0 && (p[1].revents & POLLIN)) return SocketWait::Broken;
        // An error or hang-up is for libpq to read and report.
        return SocketWait::Ready;
    }
}

}  // namespace ws
