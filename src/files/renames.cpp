// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/renames.h"

#ifdef _WIN32
#include "files/winfile.h"
#else
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#endif

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace ws::files {

namespace {

// Renames by path, trying the one-step form first and falling back to plain renames only when the
// system says it has no such form. The callers' hook runs before each attempt, then RenameAt2
// reports through errno, and Unsupported decides between the fallback and a StoreError.
// ForceRenameFallback sets one process-wide flag that makes RenameAt2 fail at once, which sends
// both one-step operations down their fallback.
[[noreturn]] void FailRename(const QString& from, const QString& to, int error) {
    throw StoreError(QCoreApplication::translate("files", "Cannot rename \"%1\" to \"%2\": %3")
                         .arg(Native(from), Native(to), Reason(error)));
}

bool Unsupported(int error) { return error == EINVAL || error == ENOSYS; }

bool& Forced() {
    static bool forced = false;
    return forced;
}

#ifdef _WIN32
// MoveFileExW has the no-replace rename; folders have no one-step exchange.
constexpr unsigned RENAME_NOREPLACE = 1;
// Needs only to differ from RENAME_NOREPLACE: RenameAt2 answers EINVAL for it, so Exchange on
// Windows goes through its three renames.
constexpr unsigned RENAME_EXCHANGE = 2;

int PlainRename(const QString& from, const QString& to) {
    return win::Move(win::Wide(from), win::Wide(to), true) ? 0 : -1;
}

bool Exists(const QString& path) {
    return ::GetFileAttributesW(win::Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}
#else
int PlainRename(const QString& from, const QString& to) {
    return ::rename(Encoded(from).constData(), Encoded(to).constData());
}

bool Exists(const QString& path) {
    struct stat st {};
    // lstat looks at the link itself, so a link whose target is gone still counts as something in
    // the way.
    return ::lstat(Encoded(path).constData(), &st) == 0;
}
#endif

// renameat2 with the seam: 0, or -1 with errno set.
int RenameAt2(const QString& from, const QString& to, unsigned flags) {
    if (Forced()) {
        errno = EINVAL;
        return -1;
    }
#ifdef _WIN32
    if (flags != RENAME_NOREPLACE) {
        errno = EINVAL;
        return -1;
    }
    // Without `replace` the move fails when the target exists. That error becomes EEXIST, which is
    // not an Unsupported one, so it is thrown instead of starting the fallback.
    return win::Move(win::Wide(from), win::Wide(to), false) ? 0 : -1;
#else
    return ::renameat2(AT_FDCWD, Encoded(from).constData(), AT_FDCWD, Encoded(to).constData(),
                       flags);
#endif
}

}  // namespace

void Rename(const QString& from, const QString& to, const Hook& hook) {
    Before(hook, "rename", from);
    if (PlainRename(from, to) != 0) FailRename(from, to, errno);
}

void RenameNoReplace(const QString& from, const QString& to, const Hook& hook) {
    Before(hook, "rename", from);
    if (RenameAt2(from, to, RENAME_NOREPLACE) == 0) return;
    if (!Unsupported(errno)) FailRename(from, to, errno);
    // Must come before PlainRename, which would replace a file at `to` without complaint.
    if (Exists(to)) FailRename(from, to, EEXIST);
    if (PlainRename(from, to) != 0) FailRename(from, to, errno);
}

void Exchange(const QString& a, const QString& b, const Hook& hook) {
    Before(hook, "rename", a);
    if (RenameAt2(a, b, RENAME_EXCHANGE) == 0) return;
    if (!Unsupported(errno)) FailRename(a, b, errno);
    const QString aside = ExchangeAside(a);
    // Clears what an earlier interrupted swap may have left, since a folder cannot be renamed over
    // a filled one.
    RemoveTree(aside);
    // With a = "x" and b = "y": y goes to x.old, x goes to y, then x.old goes to x. The order
    // keeps each target name free. Each step runs the hook again, so on this path it fires four
    // times, for x, y, x and x.old.
    Rename(b, aside, hook);
    Rename(a, b, hook);
    Rename(aside, a, hook);
}

QString ExchangeAside(const QString& a) { return a + QStringLiteral(".old"); }

void ForceRenameFallback(bool force) { Forced() = force; }

void RemoveTree(const QString& path) {
    const QFileInfo info(path);
#ifdef _WIN32
    // A junction or a folder link is removed as a folder, its target left alone.
    if (info.isSymLink() || info.isJunction()) {
        // QFile::remove handles a link to a file; a junction or folder link needs
        // RemoveDirectoryW, which takes away the link and not the contents behind it.
        if (!QFile::remove(path)) ::RemoveDirectoryW(win::Wide(path).c_str());
        return;
    }
#endif
    // Links are tested first because isDir follows them and would send a link to a folder into the
    // recursive removal.
    if (info.isSymLink())
        QFile::remove(path);
    else if (info.isDir())
        QDir(path).removeRecursively();
}

}  // namespace ws::files
