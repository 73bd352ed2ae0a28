// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/winfile.h"

#include <QDir>

#include <cerrno>
#include <fcntl.h>
#include <io.h>

namespace ws::files::win {

// Wraps the Win32 file calls so that callers see POSIX habits: failures become errno values and
// handles become descriptors. Open and Move translate the last error themselves, while IsReparse
// and IsFolder read the attributes of an already open handle. A handle from Open belongs to the
// caller until ToFd takes it, after which closing the descriptor closes the handle.
std::wstring Wide(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

// Several Win32 codes share one errno value, and callers branch on some of them: EEXIST makes the
// staging folder code draw another name, and ENOSYS or EINVAL starts the rename fallbacks. A code
// not listed becomes EIO.
int SetErrno(DWORD error) {
    int e;
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
        e = ENOENT;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        e = EACCES;
        break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        e = EBUSY;
        break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        e = EEXIST;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        e = ENOSPC;
        break;
    case ERROR_NOT_SAME_DEVICE:
        e = EXDEV;
        break;
    case ERROR_DIR_NOT_EMPTY:
        e = ENOTEMPTY;
        break;
    case ERROR_DIRECTORY:
        e = ENOTDIR;
        break;
    case ERROR_CANT_RESOLVE_FILENAME:
        e = ELOOP;
        break;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
        e = ENOSYS;
        break;
    case ERROR_INVALID_PARAMETER:
        e = EINVAL;
        break;
    case ERROR_BUFFER_OVERFLOW:
    case ERROR_FILENAME_EXCED_RANGE:
        e = ENAMETOOLONG;
        break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        e = ENOMEM;
        break;
    default:
        e = EIO;
    }
    errno = e;
    return e;
}

// Call it right after the failing function, before another Win32 call replaces the thread's last
// error.
int SetErrnoFromLast() { return SetErrno(::GetLastError()); }

HANDLE Open(const std::wstring& path, DWORD access, DWORD disposition, bool reparse,
            bool folder) {
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
    if (reparse) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    // CreateFileW gives a handle to a folder only with this flag.
    if (folder) flags |= FILE_FLAG_BACKUP_SEMANTICS;
    const HANDLE h =
        ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, disposition, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) SetErrnoFromLast();
    return h;
}

namespace {
DWORD Attributes(HANDLE h) {
    FILE_BASIC_INFO info{};
    if (!::GetFileInformationByHandleEx(h, FileBasicInfo, &info, sizeof info)) return 0;
    return info.FileAttributes;
}
}  // namespace

bool IsReparse(HANDLE h) { return Attributes(h) & FILE_ATTRIBUTE_REPARSE_POINT; }
bool IsFolder(HANDLE h) { return Attributes(h) & FILE_ATTRIBUTE_DIRECTORY; }

// Takes ownership of `h` on both paths: on success the descriptor owns it, on failure it is closed
// here. The caller must not close it either way.
int ToFd(HANDLE h, bool readOnly) {
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), readOnly ? _O_RDONLY : 0);
    if (fd < 0) {
        ::CloseHandle(h);
        errno = EMFILE;
        return -1;
    }
    ::_setmode(fd, _O_BINARY);
    return fd;
}

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

std::wstring PathOf(int folderFd) {
    wchar_t buffer[MAX_PATH * 4];
    const DWORD n = ::GetFinalPathNameByHandleW(HandleOf(folderFd), buffer, MAX_PATH * 4,
                                                FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    // On success n is the length without the terminating zero. When the buffer is too small, n is
    // the size needed, so a value at or above the capacity means the buffer holds no usable path.
    if (n == 0 || n >= MAX_PATH * 4) {
        SetErrno(n == 0 ? ::GetLastError() : ERROR_BUFFER_OVERFLOW);
        return {};
    }
    return std::wstring(buffer, n);
}

bool Move(const std::wstring& from, const std::wstring& to, bool replace) {
    // MOVEFILE_COPY_ALLOWED is left out, so a move of a file to another volume fails with EXDEV
    // instead of turning into a copy and delete.
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (::MoveFileExW(from.c_str(), to.c_str(), flags)) return true;
    SetErrnoFromLast();
    return false;
}

}  // namespace ws::files::win
