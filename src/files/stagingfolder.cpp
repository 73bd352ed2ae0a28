// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/stagingfolder.h"

#include "files/fileerror.h"

#ifdef _WIN32
#include "files/winfile.h"

#include <QRandomGenerator>
#else
#include <stdlib.h>
#endif

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>

namespace ws::files {

namespace {

// mkdtemp: `pattern`'s trailing XXXXXX replaced until a fresh folder is made; false with errno.
bool MakeFreshFolder(QByteArray& pattern) {
#ifdef _WIN32
    // Makes a uniquely named folder under a parent, locks it, and removes it again unless Keep was
    // called. The lock is what tells a live folder from a stale one: RemoveStale deletes only
    // those whose lock it can take at once. As a new folder exists for a moment before it is
    // locked, the constructor checks after locking that it is still there and otherwise starts
    // over. Callers fill path(), rename it into place, then call Keep before the object goes.
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Redraws the last six bytes on each attempt, so `pattern` must end in six replaceable
        // characters. The bound of 36 covers 26 letters and 10 digits and leaves out the
        // terminating zero.
        for (qsizetype i = pattern.size() - 6; i < pattern.size(); ++i)
            pattern[i] = kLetters[QRandomGenerator::global()->bounded(36)];
        if (::CreateDirectoryW(win::Wide(QFile::decodeName(pattern)).c_str(), nullptr))
            return true;
        // Only a name already taken is worth another draw; an error such as a denied parent would
        // repeat, so it ends the loop with errno set.
        if (win::SetErrnoFromLast() != EEXIST) return false;
    }
    return false;
#else
    return ::mkdtemp(pattern.data()) != nullptr;
#endif
}

}  // namespace

int StagingFolder::RemoveStale(const QString& parent, const QString& prefix) {
    int removed = 0;
    const QDir dir(parent);
    const QStringList names = dir.entryList({prefix + QLatin1Char('*')},
                                            QDir::Dirs | QDir::Hidden | QDir::NoSymLinks |
                                                QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        // Held for the removal, so a maker that is just taking its new folder waits and then
        // sees it gone.
        const FolderLock lock(path, FolderLock::Wait::No, FolderLock::Follow::NotLink);
        // A folder whose lock is held elsewhere is in use and is skipped. The count rises only
        // when the whole tree went.
        if (lock.held() && QDir(path).removeRecursively()) ++removed;
    }
    return removed;
}

StagingFolder::StagingFolder(const QString& parent, const QString& prefix) {
    RemoveStale(parent, prefix);
    // Each round makes a new name and a new folder. Five lost races in a row end in the StoreError
    // below.
    for (int attempt = 0; attempt < 5; ++attempt) {
        QByteArray pattern = Encoded(parent + QLatin1Char('/') + prefix) + "XXXXXX";
        if (!MakeFreshFolder(pattern)) Fail(QT_TRANSLATE_NOOP("files", "Cannot make a folder in"), parent, errno);
        path_ = QFile::decodeName(pattern);
        lock_ = std::make_unique<FolderLock>(path_, FolderLock::Wait::Yes,
                                             FolderLock::Follow::NotLink);
        if (!lock_->held()) {
            // Read before the reset, which destroys the lock object holding it.
            const int error = lock_->error();
            lock_.reset();
            QDir(path_).removeRecursively();
            Fail(QT_TRANSLATE_NOOP("files", "Cannot lock"), path_, error);
        }
        // Another maker's clean-up may have taken it between its making and the lock.
        if (lock_->StillThere()) return;
        // Lets go of the lock on the vanished folder before the next round makes another.
        lock_.reset();
    }
    throw StoreError(
        QCoreApplication::translate("files", "The staging folder in \"%1\" kept vanishing").arg(Native(parent)));
}

StagingFolder::~StagingFolder() {
    // The tree is removed before the lock is released, so another maker's RemoveStale cannot take
    // the lock and work on the same tree meanwhile.
    if (!keep_ && lock_) QDir(path_).removeRecursively();
    lock_.reset();
}

}  // namespace ws::files
