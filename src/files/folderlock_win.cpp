// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of the folder lock. A folder handle takes no byte-range lock, so the lock
// is the handle itself: opened for writing entries and sharing everything but that, a second
// locker's open fails with a sharing violation while readers, listings, renames and
// removals inside go on as before. Closing the handle (or the process ending) releases it.
#include "files/folderlock.h"

#include "files/winfile.h"

#include <cerrno>
#include <io.h>

namespace ws::files {

namespace {

HANDLE TryLock(const std::wstring& path, bool reparse) {
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
    if (reparse) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    const HANDLE h = ::CreateFileW(path.c_str(), FILE_ADD_FILE | FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) win::SetErrnoFromLast();
    return h;
}

}  // namespace

FolderLock::FolderLock(const QString& path, Wait wait, Follow follow) {
    const std::wstring wide = win::Wide(path);
    const bool noFollow = follow == Follow::NotLink;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (DWORD pause = 1;; pause = pause < 64 ? pause * 2 : pause) {
        h = TryLock(wide, noFollow);
        if (h != INVALID_HANDLE_VALUE || errno != EBUSY || wait == Wait::No) break;
        ::Sleep(pause);  // the holder's handle closes when it is done or gone
    }
    if (h == INVALID_HANDLE_VALUE) {
        error_ = errno == EBUSY ? EWOULDBLOCK : errno;
        state_ = error_ == EWOULDBLOCK ? State::Busy : State::Failed;
        return;
    }
    if ((noFollow && win::IsReparse(h)) || !win::IsFolder(h)) {
        error_ = win::IsReparse(h) ? ELOOP : ENOTDIR;
        ::CloseHandle(h);
        return;
    }
    fd_ = win::ToFd(h, true);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    state_ = State::Held;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::_close(fd_);
}

bool FolderLock::StillThere() const {
    if (fd_ < 0) return false;
    FILE_STANDARD_INFO info{};
    if (!::GetFileInformationByHandleEx(win::HandleOf(fd_), FileStandardInfo, &info, sizeof info))
        return false;
    return !info.DeletePending;
}

}  // namespace ws::files
