// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fontconfig's start-up (its configuration and the font caches) on a thread of its own while
// the main thread loads Qt: the first paint then finds it done. The build's small copies of the
// Chinese faces are registered there too (SubsetFaces), which must be over before Qt reads
// its font list: Finish() waits for the thread and is called before the first font is used.
// Only plain fontconfig calls, which are thread-safe; Qt's own font database is left to the
// main thread.

#include <QThread>

#include <memory>
#include <string>
#include <thread>

namespace ws {

class FontWarmup {
public:
    explicit FontWarmup(std::string subsetFolder);
    ~FontWarmup();
    FontWarmup(const FontWarmup&) = delete;
    FontWarmup& operator=(const FontWarmup&) = delete;

    void Finish();

private:
    std::thread thread_;
};

// Qt's font database (every installed face read from fontconfig, and the default font's
// fallback faces for Chinese) filled on a thread of its own while the main thread builds the
// window; Qt keeps it for all threads and guards it. Needs the application object, and the
// fontconfig set-up above finished.
class FontDatabaseWarmup {
public:
    FontDatabaseWarmup();
    ~FontDatabaseWarmup();
    FontDatabaseWarmup(const FontDatabaseWarmup&) = delete;
    FontDatabaseWarmup& operator=(const FontDatabaseWarmup&) = delete;

private:
    std::unique_ptr<QThread> thread_;
};

}  // namespace ws
