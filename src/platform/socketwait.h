// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Waiting on a network socket that another thread can cut short: a thread blocked on a
// link to a server that no longer answers must still end when the program closes.

#include <chrono>

namespace ws {

// Wakes every wait made with it, from any thread, once and for good.
class WaitBreaker {
public:
    WaitBreaker();
    ~WaitBreaker();
    WaitBreaker(const WaitBreaker&) = delete;
    WaitBreaker& operator=(const WaitBreaker&) = delete;

    void Break();
    bool broken() const;

    // The end a wait watches; -1 when no pipe could be made (waits then end by time only).
    int fd() const { return fds_[0]; }

private:
    int fds_[2] = {-1, -1};
};

enum class SocketWait { Ready, TimedOut, Broken, Failed };

// Until `socket` can be read (`read`) or written (`write`), the deadline passes or the
// breaker is broken.
SocketWait WaitForSocket(int socket, bool read, bool write, const WaitBreaker& breaker,
                         std::chrono::steady_clock::time_point deadline);

}  // namespace ws
