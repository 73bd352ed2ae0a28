// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A hidden folder that is filled first and renamed into place when complete. It is locked
// while its maker lives, which is the one stale rule: a staging folder that nobody holds is
// what a killed run left, and the next maker (or the program's start) removes it.

#include "files/folderlock.h"

#include <QString>

#include <memory>

namespace ws::files {

class StagingFolder {
public:
    // Removes the stale folders `prefix`* in `parent`, then makes and locks
    // `parent`/`prefix`XXXXXX. Throws StoreError.
    StagingFolder(const QString& parent, const QString& prefix);
    // Removed (unless kept) while still locked.
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    const QString& path() const { return path_; }
    // After the folder has been renamed into place: it is no longer removed.
    void Keep() { keep_ = true; }

    // Folders `prefix`* in `parent` that no living maker holds are removed; links are left
    // alone. Returns how many.
    static int RemoveStale(const QString& parent, const QString& prefix);

private:
    QString path_;
    std::unique_ptr<FolderLock> lock_;
    bool keep_ = false;
};

}  // namespace ws::files
