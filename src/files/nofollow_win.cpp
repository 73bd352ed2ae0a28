// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of nofollow: entries opened with FILE_FLAG_OPEN_REPARSE_POINT and refused
// when they are reparse points (symbolic links, junctions), where POSIX refuses a link.
#include "files/nofollow.h"

#include "files/winfile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <io.h>

namespace ws::nofollow {

namespace win = files::win;

// Opens folders and their entries as C runtime descriptors and turns away links by looking at the
// handle it has just opened. Folder and file opens go through win::Open, have their attributes
// checked, and end in win::ToFd, which takes over the handle. Entry operations join the folder's
// path and the name, and use fd_ to tell whether the folder was opened at all. Failures arrive as
// errno values, except in Inspect and ForEachEntry, which report nothing found.
int OpenFolderFd(const QString& path, bool follow) {
    const HANDLE h = win::Open(win::Wide(path), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                               OPEN_EXISTING, !follow, true);
    if (h == INVALID_HANDLE_VALUE) return -1;
    const bool link = !follow && win::IsReparse(h);
    if (link || !win::IsFolder(h)) {
        ::CloseHandle(h);
        // Set after CloseHandle, so that nothing the close does can disturb the value the caller
        // reads.
        errno = link ? ELOOP : ENOTDIR;
        return -1;
    }
    return win::ToFd(h, true);
}

namespace {

// The entry itself opened; a reparse point refused with ELOOP.
int OpenNoFollow(const QString& path, Folder::Access access) {
    const DWORD rights =
        access == Folder::Access::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    const HANDLE h = win::Open(win::Wide(path), rights, OPEN_EXISTING, true);
    if (h == INVALID_HANDLE_VALUE) return -1;
    // The open succeeds on a link too, since it yields the link itself. Testing the handle instead
    // of the path means the thing checked is the very thing that gets used.
    if (win::IsReparse(h)) {
        ::CloseHandle(h);
        errno = ELOOP;
        return -1;
    }
    return win::ToFd(h, access == Folder::Access::Read);
}

std::wstring EntryPath(const Folder& folder, const QByteArray& name) {
    return win::Wide(folder.PathOf(name));
}

}  // namespace

Folder Folder::Open(const QString& path) { return Folder(OpenFolderFd(path, true), path); }

void Folder::ForEachEntry(const std::function<void(const char*, size_t)>& visit) const {
    if (fd_ < 0) return;
    WIN32_FIND_DATAW found;
    const HANDLE find = ::FindFirstFileW((win::Wide(path_) + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const wchar_t* n = found.cFileName;
        // Skips exactly "." and "..": a name such as ".git" has another character at n[1] and is
        // visited.
        if (n[0] == L'.' && (n[1] == 0 || (n[1] == L'.' && n[2] == 0))) continue;
        const QByteArray name = QFile::encodeName(QString::fromWCharArray(n));
        // The pointer belongs to `name`, which dies at the end of this round, so a visitor that
        // keeps the name must copy it.
        visit(name.constData(), static_cast<size_t>(name.size()));
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
}

int Folder::OpenEntry(const QByteArray& name, Access access) const {
    if (fd_ < 0) return errno = EBADF, -1;
    return OpenNoFollow(PathOf(name), access);
}

int Folder::RenameEntry(const QByteArray& from, const QByteArray& to) const {
    if (fd_ < 0) return EBADF;
    // win::Move has already put the translated Win32 error in errno when it returns false.
    return win::Move(EntryPath(*this, from), EntryPath(*this, to), true) ? 0 : errno;
}

int Folder::RemoveEntry(const QByteArray& name) const {
    if (fd_ < 0) return EBADF;
    return ::DeleteFileW(EntryPath(*this, name).c_str()) ? 0 : win::SetErrnoFromLast();
}

int OpenFile(const QString& path) {
    const int fd = OpenNoFollow(path, Folder::Access::Read);
    if (fd < 0 && errno == ELOOP) {
        ReportLink(path);
        // ReportLink writes output and may change errno on the way, so the value callers test is
        // set again.
        errno = ELOOP;
    }
    return fd;
}

// Asks for attributes only, and opens with the folder flag so that a folder gives a handle and
// counts as Other instead of Missing. Any failure to open or query gives Missing with 0 links.
Entry Inspect(const Folder& folder, const QByteArray& name) {
    if (!folder.valid()) return {};
    const HANDLE h =
        win::Open(EntryPath(folder, name), FILE_READ_ATTRIBUTES, OPEN_EXISTING, true, true);
    if (h == INVALID_HANDLE_VALUE) return {};
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = ::GetFileInformationByHandle(h, &info);
    ::CloseHandle(h);
    if (!ok) return {};
    const nlink_t links = info.nNumberOfLinks;
    // Tested before the folder flag, because a junction carries both and must count as a Link.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return {EntryKind::Link, links};
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return {EntryKind::Other, links};
    return {EntryKind::File, links};
}

}  // namespace ws::nofollow
