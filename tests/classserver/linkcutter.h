// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A forwarder on 127.0.0.1 between a computer and the test server whose link can be cut as
// a network partition cuts it: connections stay open, nothing more gets through either way.

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace ws::test {

class LinkCutter {
public:
    explicit LinkCutter(int serverPort);
    ~LinkCutter();
    LinkCutter(const LinkCutter&) = delete;
    LinkCutter& operator=(const LinkCutter&) = delete;

    int port() const { return port_; }
    void Cut() { cut_ = true; }
    // Connections made so far.
    int accepted() const { return accepted_; }
    // Bytes have come since the cut and are held.
    bool held() const { return held_; }

private:
    void Accept();
    void Pump(int from, int to);

    int serverPort_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> cut_{false}, stop_{false}, held_{false};
    std::atomic<int> accepted_{0};
    std::mutex mutex_;
    std::vector<int> sockets_;
    std::vector<std::thread> threads_;
    std::thread acceptor_;
};

}  // namespace ws::test
