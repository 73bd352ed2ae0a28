// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/stagingfolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ws {

namespace {

int OpenFolder(const QString& path) {
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace

int StagingFolder::RemoveStale(const QString& parent) {
    int removed = 0;
    const QDir dir(parent);
    const QString prefix = QString::fromLatin1(kPattern).left(QString::fromLatin1(kPattern).indexOf('X'));
    for (const QString& name : dir.entryList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks)) {
        const QString path = dir.filePath(name);
        const int fd = OpenFolder(path);
        if (fd < 0) continue;
        // Held for the removal, so a packer that is just taking its new folder waits and then
        // sees it gone.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && QDir(path).removeRecursively()) ++removed;
        ::close(fd);
    }
    return removed;
}

StagingFolder::StagingFolder(const QString& parent) {
    RemoveStale(parent);
    for (int attempt = 0; attempt < 5; ++attempt) {
        dir_ = std::make_unique<QTemporaryDir>(parent + QLatin1Char('/') + QLatin1String(kPattern));
        if (!dir_->isValid()) {
            error_ = dir_->errorString();
            return;
        }
        const int fd = OpenFolder(dir_->path());
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
            error_ = QString::fromLocal8Bit(std::strerror(errno));
            if (fd >= 0) ::close(fd);
            return;
        }
        // Another build's clean-up may have taken it between its making and the lock.
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            lock_ = fd;
            return;
        }
        ::close(fd);
        dir_->setAutoRemove(false);
    }
    error_ = QStringLiteral("the staging folder kept vanishing");
    dir_.reset();
}

StagingFolder::~StagingFolder() {
    dir_.reset();  // removed (unless kept) while still locked
    if (lock_ >= 0) ::close(lock_);
}

}  // namespace ws
