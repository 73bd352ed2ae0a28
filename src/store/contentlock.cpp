// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/contentlock.h"

#include "files/fileerror.h"
#include "files/folderlock.h"

#include <QCoreApplication>

namespace ws {

// Takes the folder's lock without waiting and turns the outcome into an exception: busy becomes
// AlreadyRunning, any other failure a StoreError. An object that exists therefore holds the lock
// until its destruction.
ContentLock::ContentLock(const QString& folder)
    : lock_(std::make_unique<files::FolderLock>(folder, files::FolderLock::Wait::No,
                                                files::FolderLock::Follow::Link)) {
    using State = files::FolderLock::State;
    const QString native = files::Native(folder);
    if (lock_->state() == State::Busy)
        throw AlreadyRunning(
            QStringLiteral("蓝桔英语已经在运行，请不要同时打开两次。\n") +
            QCoreApplication::translate("store", "The program is already running on the content folder \"%1\".")
                .arg(native));
    if (lock_->state() == State::Failed)
        throw StoreError(QCoreApplication::translate("store", "Cannot lock the content folder \"%1\": %2")
                             .arg(native, files::Reason(lock_->error())));
}

// Defined here because the header only declares FolderLock, and unique_ptr needs the complete type
// to delete it.
ContentLock::~ContentLock() = default;

}  // namespace ws
