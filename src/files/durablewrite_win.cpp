// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of durablewrite: the file flushed with FlushFileBuffers and moved over
// its target written through; NTFS keeps a folder's entries without a flush of its own.
#include "files/durablewrite.h"

#include "files/winfile.h"

#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <io.h>

namespace ws::files {

namespace {

// Puts new bytes in place of a file's old ones through a temporary file beside it. WriteReplace
// drives a Temporary: its constructor creates the file, Write fills, flushes and closes it, and
// RenameOver moves it over the target, in that order; an exception after creation lets the
// destructor delete the file. ReplaceEntry takes the same steps with errno values in place of
// exceptions. Both draw on this counter for their names, so calls running at once in one process
// try different names.
std::atomic<unsigned> g_serial{0};

// A fresh name beside `base`, made with CREATE_NEW and retried on a clash.
HANDLE CreateFresh(const std::wstring& base, const wchar_t* suffix, std::wstring* made) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        wchar_t tail[48];
        // The mask keeps the number to six hex digits. With process 10, serial 3 and suffix
        // ".tmp", 10 * 7919 + 3 = 79193 is 0x13559, and the tail becomes ".013559.tmp".
        std::swprintf(tail, 48, L".%06lx%ls",
                      static_cast<unsigned long>(::GetCurrentProcessId() * 7919u + g_serial++) &
                          0xffffffUL,
                      suffix);
        *made = base + tail;
        const HANDLE h = win::Open(*made, GENERIC_WRITE, CREATE_NEW, true);
        if (h != INVALID_HANDLE_VALUE) return h;
        // Only a name clash is worth another try; other errors go to the caller at once, with
        // errno telling which.
        if (errno != EEXIST) return h;
    }
    errno = EEXIST;
    return INVALID_HANDLE_VALUE;
}

bool WriteHandle(HANDLE h, const char* at, size_t size) {
    while (size > 0) {
        // WriteFile takes a 32-bit count, so a larger size goes out in pieces of at most 1 GiB:
        // 2.5 GiB takes three calls when each takes its whole piece.
        const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        DWORD n = 0;
        if (!::WriteFile(h, at, chunk, &n, nullptr)) return win::SetErrnoFromLast(), false;
        // Without this a write that succeeds but takes no bytes would repeat for ever.
        if (n == 0) return errno = EIO, false;
        at += n;
        size -= n;
    }
    return true;
}

// Owns one temporary file from its creation to its rename. Until renamed_ is set, leaving the
// scope deletes the file.
class Temporary {
public:
    Temporary(const QString& target, const char* suffix, const Hook& hook) : hook_(hook) {
        Before(hook_, "create", target + QStringLiteral(".XXXXXX") + QLatin1String(suffix));
        h_ = CreateFresh(win::Wide(target), QString::fromLatin1(suffix).toStdWString().c_str(),
                         &name_);
        // A throw from the constructor runs no destructor, which fits: no file was made, so there
        // is none to delete.
        if (h_ == INVALID_HANDLE_VALUE) Fail(QT_TRANSLATE_NOOP("files", "Cannot create a file beside"), target, errno);
    }
    ~Temporary() {
        // The handle goes first, as an open handle can keep the file's name from going away.
        if (h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
        if (!renamed_) ::DeleteFileW(name_.c_str());
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    QString path() const { return QString::fromStdWString(name_); }

    void Write(const QByteArray& bytes) {
        Before(hook_, "write", path());
        if (!WriteHandle(h_, bytes.constData(), static_cast<size_t>(bytes.size())))
            Fail(QT_TRANSLATE_NOOP("files", "Cannot write"), path(), errno);
        // The bytes must be on disk before the rename; otherwise a power cut could leave the new
        // name over missing data.
        if (!::FlushFileBuffers(h_)) Fail(QT_TRANSLATE_NOOP("files", "Cannot write"), path(), win::SetErrnoFromLast());
        // The member is emptied before the close, so that a failed close, which throws, does not
        // make the destructor close the same handle again.
        const HANDLE h = std::exchange(h_, INVALID_HANDLE_VALUE);
        if (!::CloseHandle(h)) Fail(QT_TRANSLATE_NOOP("files", "Cannot write"), path(), win::SetErrnoFromLast());
    }

    void RenameOver(const QString& target) {
        Before(hook_, "rename", target);
        if (!win::Move(name_, win::Wide(target), true)) Fail(QT_TRANSLATE_NOOP("files", "Cannot replace"), target, errno);
        // Set only after the move succeeded: from here name_ no longer names a file of ours to
        // delete.
        renamed_ = true;
    }

private:
    // A reference, so the caller's hook must outlive this object.
    const Hook& hook_;
    std::wstring name_;
    HANDLE h_ = INVALID_HANDLE_VALUE;
    bool renamed_ = false;
};

constexpr char kReplacePrefix[] = ".wordstudy.";
constexpr char kReplaceSuffix[] = ".tmp";

}  // namespace

bool WriteAll(int fd, const void* data, size_t size) noexcept {
    return WriteHandle(win::HandleOf(fd), static_cast<const char*>(data), size);
}

namespace {
// Splits a file position into the two 32-bit halves Windows takes: 5 GiB is 0x140000000, which
// gives OffsetHigh 1 and Offset 0x40000000.
OVERLAPPED At(long long offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xffffffffLL);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}
DWORD Chunk(size_t size) { return size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size); }
}  // namespace

// One call reads at most 1 GiB and may return less than asked; a caller that needs the full size
// has to loop.
long long ReadAt(int fd, void* data, size_t size, long long offset) noexcept {
    OVERLAPPED at = At(offset);
    DWORD n = 0;
    if (::ReadFile(win::HandleOf(fd), data, Chunk(size), &n, &at)) return n;
    // A read with an explicit offset at or past the end fails with this error; it is turned into
    // the 0 that pread gives there.
    if (::GetLastError() == ERROR_HANDLE_EOF) return 0;
    win::SetErrnoFromLast();
    return -1;
}

long long WriteAt(int fd, const void* data, size_t size, long long offset) noexcept {
    OVERLAPPED at = At(offset);
    DWORD n = 0;
    if (::WriteFile(win::HandleOf(fd), data, Chunk(size), &n, &at)) return n;
    win::SetErrnoFromLast();
    return -1;
}

void WriteReplace(const QString& target, const QByteArray& bytes, const char* suffix,
                  const Hook& hook) {
    Temporary fresh(target, suffix, hook);
    fresh.Write(bytes);
    fresh.RenameOver(target);
}

void WriteSynced(const QString& path, const QByteArray& bytes, const Hook& hook) {
    Before(hook, "write", path);
    const std::wstring wide = win::Wide(path);
    // A link in its place is refused, as O_NOFOLLOW does.
    HANDLE h = win::Open(wide, GENERIC_WRITE, OPEN_ALWAYS, true);
    if (h == INVALID_HANDLE_VALUE) Fail(QT_TRANSLATE_NOOP("files", "Cannot create"), path, errno);
    // Checked before SetEndOfFile, so a refused link keeps its content. OPEN_ALWAYS leaves the old
    // bytes alone until then.
    if (win::IsReparse(h)) {
        ::CloseHandle(h);
        Fail(QT_TRANSLATE_NOOP("files", "Cannot create"), path, ELOOP);
    }
    // The file position is still 0 here, so SetEndOfFile cuts an existing file to nothing before
    // the new bytes go in.
    const bool ok = ::SetEndOfFile(h) &&
                    WriteHandle(h, bytes.constData(), static_cast<size_t>(bytes.size())) &&
                    ::FlushFileBuffers(h);
    // Taken before CloseHandle, which may put another error in its place.
    const int error = ok ? 0 : (errno ? errno : win::SetErrnoFromLast());
    if (!::CloseHandle(h) && ok) Fail(QT_TRANSLATE_NOOP("files", "Cannot write"), path, win::SetErrnoFromLast());
    if (!ok) Fail(QT_TRANSLATE_NOOP("files", "Cannot write"), path, error);
}

void SyncFolder(const QString& path, const Hook& hook) {
    Before(hook, "sync", path);
    // No flush is made; the path is only checked to be an existing folder, so a wrong path still
    // fails here.
    const DWORD attributes = ::GetFileAttributesW(win::Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) Fail(QT_TRANSLATE_NOOP("files", "Cannot flush folder"), path, win::SetErrnoFromLast());
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) Fail(QT_TRANSLATE_NOOP("files", "Cannot flush folder"), path, ENOTDIR);
}

int ReplaceEntry(int dirFd, const char* name, mode_t, Fill fill, void* context) noexcept {
    const std::wstring dir = win::PathOf(dirFd);
    if (dir.empty()) return errno;
    wchar_t target[MAX_PATH * 4];
    wchar_t fresh[MAX_PATH * 4];
    if (std::swprintf(target, MAX_PATH * 4, L"%ls\\%hs", dir.c_str(), name) < 0) return ENAMETOOLONG;
    HANDLE h = INVALID_HANDLE_VALUE;
    // A clash takes the next serial, as in ".wordstudy.412-0.tmp" and then ".wordstudy.412-1.tmp";
    // the 102nd clash in a row is returned as EEXIST.
    for (int attempt = 0; h == INVALID_HANDLE_VALUE; ++attempt) {
        std::swprintf(fresh, MAX_PATH * 4, L"%ls\\%hs%lu-%u%hs", dir.c_str(), kReplacePrefix,
                      static_cast<unsigned long>(::GetCurrentProcessId()), g_serial++,
                      kReplaceSuffix);
        h = ::CreateFileW(fresh, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                          nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const int error = win::SetErrnoFromLast();
            if (error != EEXIST || attempt > 100) return error;
        }
    }
    // Passes the error through, so the outcome of the delete cannot hide the first failure.
    const auto discard = [&](int error) {
        ::DeleteFileW(fresh);
        return error;
    };
    const int out = win::ToFd(h, false);
    if (out < 0) return discard(errno);
    if (!fill(out, context)) {
        // A failed fill that left errno at 0 becomes EIO, since returning 0 would report success.
        const int error = errno ? errno : EIO;
        ::_close(out);
        return discard(error);
    }
    if (!::FlushFileBuffers(win::HandleOf(out))) {
        const int error = win::SetErrnoFromLast();
        ::_close(out);
        return discard(error);
    }
    // The close comes before the move, so that an error it reports still leaves the old file in
    // place.
    if (::_close(out) != 0) return discard(errno);
    if (!win::Move(fresh, target, true)) return discard(errno);
    return 0;
}

// The process number and serial between the two ends are not checked, so files left by earlier
// processes match too.
bool IsReplaceTemporary(const QString& name) {
    return name.startsWith(QLatin1String(kReplacePrefix)) &&
           name.endsWith(QLatin1String(kReplaceSuffix));
}

}  // namespace ws::files
