// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hidden folder (".wordpack-XXXXXX") a build fills before it renames it into place.
// A packer holds a lock on its staging folder while it lives, so the next build can tell
// the leftovers of killed runs, which it removes, from folders still being filled.

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace ws {

class StagingFolder {
public:
    static constexpr const char* kPattern = ".wordpack-XXXXXX";

    // Removes the stale staging folders in `parent`, then makes and locks a new one.
    explicit StagingFolder(const QString& parent);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    bool isValid() const { return dir_ && dir_->isValid() && lock_ >= 0; }
    QString errorString() const { return error_; }
    QString path() const { return dir_ ? dir_->path() : QString(); }
    // After the folder has been renamed into place: it is no longer removed.
    void Keep() { if (dir_) dir_->setAutoRemove(false); }

    // Staging folders in `parent` that no running packer holds are removed; returns how many.
    static int RemoveStale(const QString& parent);

private:
    std::unique_ptr<QTemporaryDir> dir_;
    int lock_ = -1;
    QString error_;
};

}  // namespace ws
