// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace ws {

// Keeps a second copy of the program off the same content folder, whose renames would race
// this one's. The lock is an flock() on the folder itself: it adds no file and goes away
// with the process, however that ends.
class ContentLock {
public:
    // Throws StoreError when another process holds the folder or it cannot be opened.
    explicit ContentLock(const QString& folder);
    ~ContentLock();
    ContentLock(const ContentLock&) = delete;
    ContentLock& operator=(const ContentLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace ws
