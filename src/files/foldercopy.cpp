// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/foldercopy.h"

#include "files/durablewrite.h"
#include "files/fileerror.h"
#include "files/nofollow.h"
#include "files/uniquefd.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#ifdef _WIN32
#include "files/winfile.h"

#include <io.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace ws {

namespace {

using files::Encoded;
using files::Fail;

// Copies or hashes a folder tree by recursion over the sorted entries that ReadFolder gives. Copy
// makes each target folder, copies its files with CopyFile, goes into its subfolders and flushes
// the folder last, so a subfolder is complete before its parent is flushed. Copy and DigestTree
// key their digests by the same relative paths, so the two maps can be compared. Changes on disk
// first pass through the one process-wide hook kept here, and failures leave as StoreError.
FolderCopy::FileOperationHook& Hook() {
    static FolderCopy::FileOperationHook hook;
    return hook;
}

using Fd = UniqueFd;

// One folder entry. Both flags false means a link, device or other special file, which is neither
// entered nor copied.
struct Entry {
    QString name;
    bool folder = false;
    bool regular = false;
};

// The entries of a folder, sorted, without following links.
std::vector<Entry> ReadFolder(const QString& path) {
    std::vector<Entry> entries;
#ifdef _WIN32
    WIN32_FIND_DATAW found;
    const HANDLE find = ::FindFirstFileW((files::win::Wide(path) + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) Fail(QT_TRANSLATE_NOOP("files", "Cannot read folder"), path, files::win::SetErrnoFromLast());
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        if (name == QLatin1String(".") || name == QLatin1String("..")) continue;
        const DWORD a = found.dwFileAttributes;
        // Tested before the folder flag, because a link to a folder carries both attributes; taken
        // as a folder it would lead the copy out of the tree or round in a circle.
        const bool link = a & FILE_ATTRIBUTE_REPARSE_POINT;
        const bool folder = !link && (a & FILE_ATTRIBUTE_DIRECTORY);
        entries.push_back({name, folder, !link && !folder && !(a & FILE_ATTRIBUTE_DEVICE)});
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
#else
    DIR* dir = ::opendir(Encoded(path).constData());
    if (!dir) Fail(QT_TRANSLATE_NOOP("files", "Cannot read folder"), path, errno);
    while (const dirent* d = ::readdir(dir)) {
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
        const QString name = QFile::decodeName(d->d_name);
        struct stat st {};
        // lstat describes a link itself, not its target. An entry that cannot be examined, such as
        // one removed since readdir, is left out.
        if (::lstat(Encoded(path + "/" + name).constData(), &st) != 0) continue;
        entries.push_back({name, S_ISDIR(st.st_mode), S_ISREG(st.st_mode)});
    }
    ::closedir(dir);
#endif
    // The system gives no fixed order; sorting makes the order of copies and hook calls
    // repeatable.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

#ifdef _WIN32
// CREATE_NEW makes an existing file an error, so a copy never overwrites one.
int CreateNew(const QString& path) {
    const HANDLE h = files::win::Open(files::win::Wide(path), GENERIC_WRITE, CREATE_NEW, true);
    return h == INVALID_HANDLE_VALUE ? -1 : files::win::ToFd(h, false);
}
int Flush(int fd) {
    return ::FlushFileBuffers(files::win::HandleOf(fd)) ? 0 : (files::win::SetErrnoFromLast(), -1);
}
bool MakeOneFolder(const QString& path) {
    return ::CreateDirectoryW(files::win::Wide(path).c_str(), nullptr) ||
           (files::win::SetErrnoFromLast(), false);
}
#else
int CreateNew(const QString& path) {
    // O_EXCL refuses an existing name, even when that name is a link. The umask may narrow 0644
    // further.
    return ::open(Encoded(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}
int Flush(int fd) { return ::fsync(fd); }
bool MakeOneFolder(const QString& path) { return ::mkdir(Encoded(path).constData(), 0755) == 0; }
#endif

// Returns the SHA-1 of the bytes as read from the source, taken while they pass through; the
// written copy is not read back.
QByteArray CopyFile(const QString& from, const QString& to) {
    // The source is opened first, so one that cannot be opened leaves no empty target behind.
    Fd in(nofollow::OpenFile(from));
    if (in.get() < 0) Fail(QT_TRANSLATE_NOOP("files", "Cannot open"), from, errno);
    FolderCopy::BeforeChange("write", to);
    Fd out(CreateNew(to));
    if (out.get() < 0) Fail(QT_TRANSLATE_NOOP("files", "Cannot create"), to, errno);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Holds 64 KiB: with full reads, a file of 150000 bytes passes as 65536, 65536 and 18928
    // bytes, and then a read of 0 ends the loop.
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
        // A signal interrupted the read before it took anything, so repeating it loses no bytes.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail(QT_TRANSLATE_NOOP("files", "Cannot read"), from, errno);
        if (n == 0) break;
        hash.addData(QByteArrayView(buffer.data(), n));
        if (!files::WriteAll(out.get(), buffer.data(), static_cast<size_t>(n)))
            Fail(QT_TRANSLATE_NOOP("files", "Cannot write"), to, errno);
    }
    // close() reports delayed write errors (NFS, quota) that write() did not.
    if (Flush(out.get()) != 0 || out.Close() != 0) Fail(QT_TRANSLATE_NOOP("files", "Cannot write"), to, errno);
    return hash.result();
}

// An existing folder is an error here, which is how Copy refuses a target that is already there.
void MakeFolder(const QString& path) {
    FolderCopy::BeforeChange("mkdir", path);
    if (!MakeOneFolder(path)) Fail(QT_TRANSLATE_NOOP("files", "Cannot create folder"), path, errno);
}

// The prefix carries the path below the top and ends in a slash unless empty: file "y.txt" in
// folder "x" gets the key "x/y.txt", whatever the two roots are. The target must lie outside the
// source unless `skip` leaves it out, since it is made before the source is listed.
void CopyBelow(const QString& from, const QString& to, const QString& prefix,
               const FolderCopy::Skip& skip, QStringList* skipped, FolderCopy::Digests& out) {
    MakeFolder(to);
    for (const Entry& e : ReadFolder(from)) {
        const QString rel = prefix + e.name;
        // A skipped folder is not entered, so nothing below it is asked about. Entries left out
        // this way are not added to `skipped`.
        if (skip && skip(rel, e.folder)) continue;
        if (e.folder)
            CopyBelow(from + "/" + e.name, to + "/" + e.name, rel + "/", skip, skipped, out);
        else if (e.regular)
            out.insert(rel, CopyFile(from + "/" + e.name, to + "/" + e.name));
        else if (skipped)
            *skipped << rel;
    }
    // Comes after the entries are made, so that the flush covers their names.
    FolderCopy::SyncFolder(to);
}

QByteArray DigestFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw StoreError(
            QCoreApplication::translate("files", "Cannot open \"%1\": %2").arg(files::Native(path), f.errorString()));
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&f);
    return hash.result();
}

// Special files are passed over without a report, and an empty folder leaves no key, so two trees
// that differ only in empty folders give equal maps.
void DigestBelow(const QString& root, const QString& prefix, FolderCopy::Digests& out) {
    for (const Entry& e : ReadFolder(root + "/" + prefix)) {
        const QString rel = prefix + e.name;
        if (e.folder)
            DigestBelow(root, rel + "/", out);
        else if (e.regular)
            out.insert(rel, DigestFile(root + "/" + rel));
    }
}

}  // namespace

// Replaces the earlier hook; an empty one turns the calls off. No lock guards it, so it must not
// be changed while another thread copies.
void FolderCopy::SetFileOperationHook(FileOperationHook hook) { Hook() = std::move(hook); }

void FolderCopy::BeforeChange(const char* operation, const QString& path) {
    // Calling an empty std::function would throw, hence the test.
    if (Hook()) Hook()(operation, path);
}

FolderCopy::Digests FolderCopy::Copy(const QString& from, const QString& to, const Skip& skip,
                                     QStringList* skipped) {
    // Filled as the recursion goes; if a file fails, the exception discards these digests while
    // the files already copied stay on disk.
    Digests out;
    CopyBelow(from, to, QString(), skip, skipped, out);
    return out;
}

FolderCopy::Digests FolderCopy::DigestTree(const QString& root) {
    Digests out;
    DigestBelow(root, QString(), out);
    return out;
}

void FolderCopy::WriteSynced(const QString& path, const QByteArray& bytes) {
    // Hands on the shared hook, so a test sees these writes along with those of Copy.
    files::WriteSynced(path, bytes, Hook());
}

void FolderCopy::SyncFolder(const QString& path) { files::SyncFolder(path, Hook()); }

}  // namespace ws
