// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Windows side's shared pieces: wide paths, Win32 errors as errno values (so the error
// texts and the callers' checks are the same as on POSIX), and handles wrapped as C runtime
// descriptors (the file layer's interface speaks descriptors on both systems).

#include <QString>

#include <string>

#include <windows.h>

namespace ws::files::win {

std::wstring Wide(const QString& path);
// The errno value for a Win32 error code; also stored in errno.
int SetErrno(DWORD error);
int SetErrnoFromLast();

// CreateFileW with every share mode, so that other readers, renames and removals behave as
// on POSIX. `reparse` opens a reparse point itself (a link is never followed).
HANDLE Open(const std::wstring& path, DWORD access, DWORD disposition, bool reparse,
            bool folder = false);
bool IsReparse(HANDLE h);
bool IsFolder(HANDLE h);

// The handle as a binary-mode descriptor (closed with ::close); -1 with errno, the handle
// closed, on failure.
int ToFd(HANDLE h, bool readOnly);
HANDLE HandleOf(int fd);
// The path of an open folder's descriptor; empty with errno set when it has none.
std::wstring PathOf(int folderFd);

// MoveFileExW written through: with `replace`, over whatever file or link `to` names.
bool Move(const std::wstring& from, const std::wstring& to, bool replace);

}  // namespace ws::files::win
