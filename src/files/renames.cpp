// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/renames.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace ws::files {

namespace {

[[noreturn]] void FailRename(const QString& from, const QString& to, int error) {
    throw StoreError(QCoreApplication::translate("files", "Cannot rename \"%1\" to \"%2\": %3")
                         .arg(Native(from), Native(to), Reason(error)));
}

bool Unsupported(int error) { return error == EINVAL || error == ENOSYS; }

bool& Forced() {
    static bool forced = false;
    return forced;
}

// renameat2 with the seam: 0, or -1 with errno set.
int RenameAt2(const QString& from, const QString& to, unsigned flags) {
    if (Forced()) {
        errno = EINVAL;
        return -1;
    }
    return ::renameat2(AT_FDCWD, Encoded(from).constData(), AT_FDCWD, Encoded(to).constData(),
                       flags);
}

}  // namespace

void Rename(const QString& from, const QString& to, const Hook& hook) {
    Before(hook, "rename", from);
    if (::rename(Encoded(from).constData(), Encoded(to).constData()) != 0)
        FailRename(from, to, errno);
}

void RenameNoReplace(const QString& from, const QString& to, const Hook& hook) {
    Before(hook, "rename", from);
    if (RenameAt2(from, to, RENAME_NOREPLACE) == 0) return;
    if (!Unsupported(errno)) FailRename(from, to, errno);
    struct stat st {};
    if (::lstat(Encoded(to).constData(), &st) == 0) FailRename(from, to, EEXIST);
    if (::rename(Encoded(from).constData(), Encoded(to).constData()) != 0)
        FailRename(from, to, errno);
}

void Exchange(const QString& a, const QString& b, const Hook& hook) {
    Before(hook, "rename", a);
    if (RenameAt2(a, b, RENAME_EXCHANGE) == 0) return;
    if (!Unsupported(errno)) FailRename(a, b, errno);
    const QString aside = ExchangeAside(a);
    RemoveTree(aside);
    Rename(b, aside, hook);
    Rename(a, b, hook);
    Rename(aside, a, hook);
}

QString ExchangeAside(const QString& a) { return a + QStringLiteral(".old"); }

void ForceRenameFallback(bool force) { Forced() = force; }

void RemoveTree(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink())
        QFile::remove(path);
    else if (info.isDir())
        QDir(path).removeRecursively();
}

}  // namespace ws::files
