// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Content files reached through an opened folder, never through a symbolic link: a link in
// the content folder could name any file of the user's, and a conversion writes and renames.

#include <QByteArray>
#include <QList>
#include <QString>

#include <sys/types.h>
#ifdef _WIN32
using nlink_t = unsigned long;
#endif

#include <functional>
#include <optional>
#include <utility>

namespace ws::nofollow {

// An open folder descriptor (closed with the object); invalid when the folder is missing.
class Folder {
public:
    Folder() = default;
    ~Folder();
    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // `path` itself may be a link (the content folder may lie elsewhere).
    static Folder Open(const QString& path);
    // `dir` below `root`: every component after `root` is opened without following a link.
    // A folder outside `root` is opened as `Open` does. A link on the way is reported once.
    static Folder OpenBelow(const QString& root, const QString& dir);

    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const QString& path() const { return path_; }
    QString PathOf(const QByteArray& name) const;

    // The entry of this folder that matches `name` without regard to letter case (an exact
    // match wins), or `name` itself when none does.
    QByteArray Match(const QString& name) const;
    // The entry names of the folder in one read (no "." and "..").
    QList<QByteArray> Entries() const;
    // The same, one name at a time without copying it.
    void ForEachEntry(const std::function<void(const char* name, size_t length)>& visit) const;

    enum class Access { Read, ReadWrite };
    // The entry itself opened (never a link's target, never blocking on a fifo): a
    // descriptor, or -1 with errno set (ELOOP for a link).
    int OpenEntry(const QByteArray& name, Access access) const;
    // Renames an entry of this folder over another (a link there is replaced, never
    // followed): 0, or the errno.
    int RenameEntry(const QByteArray& from, const QByteArray& to) const;
    // Removes a file entry of this folder (a link itself, never a folder): 0, or the errno.
    int RemoveEntry(const QByteArray& name) const;

private:
    Folder(int fd, QString path) : fd_(fd), path_(std::move(path)) {}
    int fd_ = -1;
    QString path_;
};

enum class EntryKind { Missing, File, Link, Other };
struct Entry {
    EntryKind kind = EntryKind::Missing;
    nlink_t links = 0;
};
// The entry itself, a link not followed.
Entry Inspect(const Folder& folder, const QByteArray& name);

// A file opened for reading by its path, a link in its place refused (-1, errno ELOOP) and
// reported as ReportLink does.
int OpenFile(const QString& path);

// The file `name` of the folder `dir` below `root` (letter case aside, as Match does) read
// whole, every step opened without following a link: empty when it is missing, unreadable
// or a link (which is reported as ReportLink does and left as it is).
std::optional<QByteArray> ReadBelow(const QString& root, const QString& dir, const QString& name);

// Writes one line to the error stream the first time a path is reported in this process:
// the link is left as it is and stands for a missing file.
void ReportLink(const QString& path);

}  // namespace ws::nofollow
