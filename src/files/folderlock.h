// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An exclusive lock on a folder itself: it adds no file and goes away with the process,
// however that ends.

#include <QString>

namespace ws::files {

class FolderLock {
public:
    enum class Wait { No, Yes };
    enum class Follow { Link, NotLink };  // whether `path` itself may be a link
    enum class State { Held, Busy, Failed };

    FolderLock(const QString& path, Wait wait, Follow follow);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    bool held() const { return state_ == State::Held; }
    int error() const { return error_; }  // the errno when Failed
    // Whether the folder still has a name (another process may have removed it between its
    // opening and the lock).
    bool StillThere() const;

private:
    int fd_ = -1;
    State state_ = State::Failed;
    int error_ = 0;
};

}  // namespace ws::files
