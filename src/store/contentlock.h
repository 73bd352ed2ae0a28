// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "store/storeerror.h"

#include <QString>

#include <memory>

namespace ws::files {
class FolderLock;
}

namespace ws {

// Another copy of the program holds the folder: told as information, not as a failure.
class AlreadyRunning : public StoreError {
public:
    using StoreError::StoreError;
};

// Keeps a second copy of the program off the same content folder, whose renames would race
// this one's. The lock is the file layer's lock on the folder itself: it adds no file and
// goes away with the process, however that ends.
class ContentLock {
public:
    // Throws AlreadyRunning when another process holds the folder, StoreError when it cannot
    // be opened.
    explicit ContentLock(const QString& folder);
    ~ContentLock();
    ContentLock(const ContentLock&) = delete;
    ContentLock& operator=(const ContentLock&) = delete;

private:
    std::unique_ptr<files::FolderLock> lock_;
};

}  // namespace ws
