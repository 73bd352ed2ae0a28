// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/contentlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

#include "store/storeerror.h"

namespace ws {

ContentLock::ContentLock(const QString& folder) {
    const QString native = QDir::toNativeSeparators(folder);
    fd_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        throw StoreError(QStringLiteral("Cannot open the content folder \"%1\": %2")
                             .arg(native, QString::fromLocal8Bit(std::strerror(errno))));
    int rc;
    do {
        rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        if (error == EWOULDBLOCK)
            throw StoreError(
                QStringLiteral("蓝桔英语已经在运行，请不要同时打开两次。\n"
                               "The program is already running on the content folder \"%1\".")
                    .arg(native));
        throw StoreError(QStringLiteral("Cannot lock the content folder \"%1\": %2")
                             .arg(native, QString::fromLocal8Bit(std::strerror(error))));
    }
}

ContentLock::~ContentLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the only descriptor releases the lock
}

}  // namespace ws
