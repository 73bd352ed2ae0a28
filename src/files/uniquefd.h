// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Owns one POSIX file descriptor and closes it once.

#include <unistd.h>

#include <utility>

namespace ws {

class UniqueFd {
public:
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    // close() reports delayed write errors (NFS, quota) that write() did not.
    int Close() { return ::close(release()); }

private:
    int fd_;
};

}  // namespace ws
