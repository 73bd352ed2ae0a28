// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/durablewrite.h"

#include "files/uniquefd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace ws::files {

namespace {

// The temporary file from its creation until it has been renamed: closed and removed on
// every way out that did not rename it.
class Temporary {
public:
    Temporary(const QString& target, const char* suffix, const Hook& hook) : hook_(hook) {
        // The file is made beside the target so that the later rename stays on one file system.
        // mkostemps fills in the six X's in place and needs the suffix length to find them.
        name_ = Encoded(target) + ".XXXXXX" + suffix;
        Before(hook_, "create", path());
        fd_ = ::mkostemps(name_.data(), static_cast<int>(std::strlen(suffix)), O_CLOEXEC);
        if (fd_ < 0) Fail(QT_TRANSLATE_NOOP("files", "Cannot create a file beside"), target, errno);
    }
    ~Temporary() {
        if (fd_ >= 0) ::close(fd_);
        if (!renamed_) ::unlink(name_.constData());
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    QString path() const { return QFile::decodeName(name_); }

    void Write(const QByteArray& bytes, mode_t mode) {
        Before(hook_, "write", path());
        if (!WriteAll(fd_, bytes.constData(), static_cast<size_t>(bytes.size())))
            Fail(QT_TRANSLATE_NOOP("files", "Cannot write"), path(), errno);
        // mkostemps creates the file readable by its owner alone, so the wanted mode is set here.
        // The flush comes before the rename, or a crash could leave the target's name on content
        // that never reached the disk.
        if (::fchmod(fd_, mode) != 0 || ::fsync(fd_) != 0) Fail(QT_TRANSLATE_NOOP("files", "Cannot write"), path(), errno);
        // fd_ becomes -1 before close reports, so the destructor does not close the number again
        // even when close fails.
        if (::close(std::exchange(fd_, -1)) != 0) Fail(QT_TRANSLATE_NOOP("files", "Cannot write"), path(), errno);
    }

    void RenameOver(const QString& target) {
        Before(hook_, "rename", target);
        if (::rename(name_.constData(), Encoded(target).constData()) != 0)
            Fail(QT_TRANSLATE_NOOP("files", "Cannot replace"), target, errno);
        // From here the temporary name is gone, and the destructor must not unlink it.
        renamed_ = true;
    }

private:
    const Hook& hook_;
    QByteArray name_;
    int fd_ = -1;
    bool renamed_ = false;
};

mode_t ModeFor(const QString& target) {
    struct stat st {};
    // A replaced file keeps its permission bits; the mask drops the file type.
    if (::stat(Encoded(target).constData(), &st) == 0) return st.st_mode & 07777;
    // The umask can be read only by setting it, so it is put straight back. With 022 a new file
    // gets 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The result is ignored because the new file is already in place; SyncFolder is the variant that
// reports failure.
void SyncFolderQuietly(const QString& dir) {
    UniqueFd fd(::open(Encoded(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) ::fsync(fd.get());
}

constexpr char kReplacePrefix[] = ".wordstudy.";
constexpr char kReplaceSuffix[] = ".tmp";

}  // namespace

// write() may take only part: of 10 bytes it may accept 4, and the loop goes on with the other 6.
// On false, errno holds the reason.
bool WriteAll(int fd, const void* data, size_t size) noexcept {
    const auto* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A zero return sets no errno, so callers would otherwise report a stale one.
            if (n == 0) errno = EIO;
            return false;
        }
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Leaves the descriptor's position alone. The count may be less than size, 0 means the end of the
// file and -1 an error.
long long ReadAt(int fd, void* data, size_t size, long long offset) noexcept {
    ssize_t n;
    do {
        n = ::pread(fd, data, size, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    return n;
}

long long WriteAt(int fd, const void* data, size_t size, long long offset) noexcept {
    ssize_t n;
    do {
        n = ::pwrite(fd, data, size, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    return n;
}

void WriteReplace(const QString& target, const QByteArray& bytes, const char* suffix,
                  const Hook& hook) {
    // Read before the rename, while the target is still the old file.
    const mode_t mode = ModeFor(target);
    {
        Temporary fresh(target, suffix, hook);
        fresh.Write(bytes, mode);
        fresh.RenameOver(target);
    }
    SyncFolderQuietly(QFileInfo(target).path());
}

// Writes in place, so an existing file is emptied first and a failure can leave it partial, unlike
// WriteReplace. O_NOFOLLOW refuses a symbolic link as the last part of the path.
void WriteSynced(const QString& path, const QByteArray& bytes, const Hook& hook) {
    Before(hook, "write", path);
    UniqueFd out(::open(Encoded(path).constData(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (out.get() < 0) Fail(QT_TRANSLATE_NOOP("files", "Cannot create"), path, errno);
    if (!WriteAll(out.get(), bytes.constData(), static_cast<size_t>(bytes.size())))
        Fail(QT_TRANSLATE_NOOP("files", "Cannot write"), path, errno);
    // close() reports delayed write errors (NFS, quota) that write() did not.
    if (::fsync(out.get()) != 0 || out.Close() != 0) Fail(QT_TRANSLATE_NOOP("files", "Cannot write"), path, errno);
}

void SyncFolder(const QString& path, const Hook& hook) {
    Before(hook, "sync", path);
    UniqueFd dir(::open(Encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || ::fsync(dir.get()) != 0) Fail(QT_TRANSLATE_NOOP("files", "Cannot flush folder"), path, errno);
}

// Does the steps of WriteReplace relative to an open folder, with the content written by fill, and
// returns 0 or an errno value instead of throwing.
int ReplaceEntry(int dirFd, const char* name, mode_t mode, Fill fill, void* context) noexcept {
    static std::atomic<unsigned> serial{0};
    char fresh[64];
    int out = -1;
    for (int attempt = 0; out < 0; ++attempt) {
        // Gives names such as .wordstudy.4242-0.tmp: the process id separates processes, the
        // atomic counter the threads of one.
        std::snprintf(fresh, sizeof fresh, "%s%ld-%u%s", kReplacePrefix,
                      static_cast<long>(::getpid()), serial++, kReplaceSuffix);
        out = ::openat(dirFd, fresh, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        // A name already taken is retried with the next serial number; other errors end the loop
        // at once.
        if (out < 0 && (errno != EEXIST || attempt > 100)) return errno;
    }
    const auto discard = [&](int error) {
        ::unlinkat(dirFd, fresh, 0);
        return error;
    };
    if (!fill(out, context)) {
        // Saved before close and unlinkat can overwrite errno; a fill that failed without setting
        // it counts as EIO.
        const int error = errno ? errno : EIO;
        ::close(out);
        return discard(error);
    }
    if (::fsync(out) != 0) {
        const int error = errno;
        ::close(out);
        return discard(error);
    }
    if (::close(out) != 0) return discard(errno);
    // Both names are in the same folder, so the entry switches from old to new in one step.
    if (::renameat(dirFd, fresh, dirFd, name) != 0) return discard(errno);
    return 0;
}

// Matches the names ReplaceEntry makes, so leftovers of an interrupted run can be told from other
// files.
bool IsReplaceTemporary(const QString& name) {
    return name.startsWith(QLatin1String(kReplacePrefix)) &&
           name.endsWith(QLatin1String(kReplaceSuffix));
}

}  // namespace ws::files
