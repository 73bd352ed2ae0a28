// SPDX-License-Identifier: GPL-3.0-or-later
#include "linkcutter.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ws::test {

namespace {

// Port and address go in network byte order. Port 0 asks the kernel for a free one when binding.
sockaddr_in Loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

}  // namespace

LinkCutter::LinkCutter(int serverPort) : serverPort_(serverPort) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = Loopback(0);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener_, 16);
    // The kernel chose the port, so it is read back here for port() to hand out.
    socklen_t len = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
}

// The acceptor is joined first, so no socket or thread can be added afterwards. Shutting the
// sockets down wakes the pumps, and closing waits until they have ended, so no pump uses a
// descriptor number that has been reused.
LinkCutter::~LinkCutter() {
    stop_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    acceptor_.join();
    {
        std::lock_guard lock(mutex_);
        for (int s : sockets_) ::shutdown(s, SHUT_RDWR);
    }
    for (std::thread& t : threads_) t.join();
    for (int s : sockets_) ::close(s);
    ::close(listener_);
}

void LinkCutter::Accept() {
    while (!stop_) {
        // The time limit lets the loop look at `stop_` again even when nobody connects.
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = Loopback(serverPort_);
        // `cut_` is not looked at here, so a connection made after the cut still opens and only
        // its bytes are held.
        if (::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(client);
            ::close(server);
            continue;
        }
        ++accepted_;
        std::lock_guard lock(mutex_);
        sockets_.push_back(client);
        sockets_.push_back(server);
        threads_.emplace_back([this, client, server] { Pump(client, server); });
        threads_.emplace_back([this, client, server] { Pump(server, client); });
    }
}

void LinkCutter::Pump(int from, int to) {
    char buffer[16384];
    while (!stop_) {
        pollfd p{from, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        // Cut: the bytes stay where they are, as on a link that went dark.
        if (cut_) {
            // Unread bytes keep poll ready at once, so the pause below stops this loop from
            // spinning.
            held_ = true;
            ::poll(nullptr, 0, 50);
            continue;
        }
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        // Only the writing side is closed, which passes the end of stream on while the other
        // direction can still carry data.
        if (n <= 0) {
            ::shutdown(to, SHUT_WR);
            return;
        }
        // A write may take only part: of 16384 bytes with 10000 written, the next turn sends the
        // remaining 6384.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(to, buffer + done, size_t(n - done));
            if (w <= 0) return;
            done += w;
        }
    }
}

}  // namespace ws::test
