// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/folderlock.h"

#include "files/fileerror.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace ws::files {

// Takes an exclusive flock on an opened folder and keeps the descriptor for as long as the lock is
// to last. The constructor does not throw on failure, so a caller must look at the state before
// relying on the lock. Having the lock does not prove that the folder still has a name, which is a
// separate question to ask afterwards.
FolderLock::FolderLock(const QString& path, Wait wait, Follow follow) {
    const int noFollow = follow == Follow::NotLink ? O_NOFOLLOW : 0;
    fd_ = ::open(Encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | noFollow);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    const int how = LOCK_EX | (wait == Wait::No ? LOCK_NB : 0);
    int rc;
    do {
        // With Wait::Yes a signal can interrupt the wait, so EINTR starts it again.
        rc = ::flock(fd_, how);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        state_ = State::Held;
        return;
    }
    // Saved first, because close() may change errno.
    error_ = errno;
    state_ = error_ == EWOULDBLOCK ? State::Busy : State::Failed;
    ::close(fd_);
    fd_ = -1;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the only descriptor releases the lock
}

// A removed folder stays open through its descriptor, but its link count drops to 0.
bool FolderLock::StillThere() const {
    struct stat st {};
    return fd_ >= 0 && ::fstat(fd_, &st) == 0 && st.st_nlink > 0;
}

}  // namespace ws::files
