// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/nofollow.h"

#include <sys/stat.h>
#ifdef _WIN32
#include "files/winfile.h"

#include <io.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#endif

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSet>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace ws::nofollow {

#ifdef _WIN32
// A folder's descriptor; without `follow`, a reparse point there is refused with ELOOP.
int OpenFolderFd(const QString& path, bool follow);
#endif

// Opens, lists and reads folders and files while refusing links below a given root. A Folder owns
// one descriptor, with -1 for a folder that could not be opened, and OpenBelow reaches it one path
// part at a time. ReadBelow joins the pieces: OpenBelow finds the folder, Match the spelling of
// the name, OpenEntry the file. A link met on the way is reported once by ReportLink and then
// counts as missing.
Folder::~Folder() {
    if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, so its destructor does not close the descriptor that moved here.
Folder::Folder(Folder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

Folder& Folder::operator=(Folder&& other) noexcept {
    // Without this test, moving a folder to itself would close its descriptor and then keep the
    // closed number.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

#ifndef _WIN32
// A link at `path` is followed here; refusing links is left to OpenBelow, for the parts below its
// root. A failure gives an invalid Folder that still knows its path.
Folder Folder::Open(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return Folder(fd, path);
}
#endif

Folder Folder::OpenBelow(const QString& root, const QString& dir) {
    // Cleaning resolves "." and ".." and drops doubled slashes before the comparison:
    // "/data/a/../b/c" under "/data/" becomes the parts "b" and "c".
    const QString cleanRoot = QDir::cleanPath(root);
    const QString cleanDir = QDir::cleanPath(dir);
    // The added slash keeps "/database" from counting as below "/data". A folder outside the root,
    // or the root itself, is opened directly.
    if (cleanDir == cleanRoot || !cleanDir.startsWith(cleanRoot + QLatin1Char('/')))
        return Open(dir);
    Folder at = Open(cleanRoot);
    const QStringList parts =
        cleanDir.mid(cleanRoot.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (!at.valid()) return at;
        const QByteArray name = QFile::encodeName(part);
        const QString path = at.PathOf(name);
        // Looked at first because opening a link as a folder can fail with ENOTDIR, which would
        // not tell it from a plain file.
        if (Inspect(at, name).kind == EntryKind::Link) {
            ReportLink(path);
            return Folder(-1, path);
        }
#ifdef _WIN32
        const int fd = OpenFolderFd(path, false);
        if (fd < 0 && errno == ELOOP) ReportLink(path);
        at = Folder(fd, path);
#else
        // O_NOFOLLOW still refuses a link that took the folder's place after Inspect. The part is
        // opened relative to its parent's descriptor, which the assignment below then closes.
        const int fd =
            ::openat(at.fd(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        at = Folder(fd, path);
#endif
    }
    return at;
}

QString Folder::PathOf(const QByteArray& name) const {
    return path_ + QLatin1Char('/') + QFile::decodeName(name);
}

#ifndef _WIN32
void Folder::ForEachEntry(const std::function<void(const char*, size_t)>& visit) const {
    if (fd_ < 0) return;
    // closedir closes the descriptor it was given, so it gets a copy and fd_ stays open. If the
    // copy cannot be made, nothing is visited, just as for an empty folder.
    const int copy = ::dup(fd_);
    if (copy < 0) return;
    DIR* d = ::fdopendir(copy);
    if (!d) {
        ::close(copy);
        return;
    }
    ::rewinddir(d);  // the copy shares its position with every earlier read
    while (const dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        visit(n, std::strlen(n));
    }
    ::closedir(d);
}
#endif

QList<QByteArray> Folder::Entries() const {
    QList<QByteArray> names;
    ForEachEntry([&](const char* name, size_t length) {
        // Copied, because the name passed to the visitor lasts only until the next entry is read.
        names << QByteArray(name, static_cast<qsizetype>(length));
    });
    return names;
}

// Finds the spelling on disk: "Notes.txt" gives "notes.TXT" if only that exists. If several names
// differ just in case, the first one listed wins.
QByteArray Folder::Match(const QString& name) const {
    const QByteArray exact = QFile::encodeName(name);
    // The exact spelling is the common case and needs no listing.
    if (Inspect(*this, exact).kind != EntryKind::Missing) return exact;
    for (const QByteArray& entry : Entries())
        if (QFile::decodeName(entry).compare(name, Qt::CaseInsensitive) == 0) return entry;
    // With no match the name comes back as asked, and opening it then fails in the usual way.
    return exact;
}

#ifndef _WIN32
int Folder::OpenEntry(const QByteArray& name, Access access) const {
    const int mode = access == Access::Read ? O_RDONLY : O_RDWR;
    // O_NONBLOCK keeps the open from waiting for a writer when the name belongs to a fifo. A link
    // fails with ELOOP.
    return ::openat(fd_, name.constData(), mode | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// Returns the errno, or 0 on success; an existing file named `to` is replaced.
int Folder::RenameEntry(const QByteArray& from, const QByteArray& to) const {
    return ::renameat(fd_, from.constData(), fd_, to.constData()) == 0 ? 0 : errno;
}

int Folder::RemoveEntry(const QByteArray& name) const {
    // With no flags unlinkat refuses a folder, and a link is removed itself, not its target.
    return ::unlinkat(fd_, name.constData(), 0) == 0 ? 0 : errno;
}

int OpenFile(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ELOOP) {
        ReportLink(path);
        // Set again because reporting may change errno, and the caller reads it.
        errno = ELOOP;
    }
    return fd;
}

Entry Inspect(const Folder& folder, const QByteArray& name) {
    struct stat st {};
    if (!folder.valid() || ::fstatat(folder.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    if (S_ISLNK(st.st_mode)) return {EntryKind::Link, st.st_nlink};
    if (S_ISREG(st.st_mode)) return {EntryKind::File, st.st_nlink};
    return {EntryKind::Other, st.st_nlink};
}
#endif

// An empty file gives an empty array; a missing file, a link or a failed read gives no value.
std::optional<QByteArray> ReadBelow(const QString& root, const QString& dir, const QString& name) {
    const Folder folder = Folder::OpenBelow(root, dir);
    if (!folder.valid()) return std::nullopt;
    const QByteArray entry = folder.Match(name);
    const int fd = folder.OpenEntry(entry, Folder::Access::Read);
    if (fd < 0) {
        if (errno == ELOOP) ReportLink(folder.PathOf(entry));
        return std::nullopt;
    }
    // A folder or a fifo under a file's name is no file.
    struct stat st {};
    // Asks the opened descriptor and not the name, so the file checked is the file read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    QFile f;
    // From here on `f` closes the descriptor; only when this open fails must it be closed by hand.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    const QByteArray bytes = f.readAll();
    // A read that broke off partway is dropped, so a caller never takes part of a file for the
    // whole.
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

void ReportLink(const QString& path) {
    // Never destroyed: the store's exit hook may report after other statics are gone.
    static auto* mutex = new QMutex;
    static auto* reported = new QSet<QString>;
    const QMutexLocker lock(mutex);
    // A path is reported once per process, however often it is met. The lock covers the printing
    // too, so reports from several threads do not mix.
    if (reported->contains(path)) return;
    reported->insert(path);
    std::fprintf(stderr, "%s\n",
                 QCoreApplication::translate("files", "\"%1\" is a symbolic link: left as it is and taken as missing.")
                     .arg(QDir::toNativeSeparators(path))
                     .toLocal8Bit()
                     .constData());
    std::fflush(stderr);
}

}  // namespace ws::nofollow
