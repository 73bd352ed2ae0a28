// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fontconfig's start-up (its configuration and the font caches) on a thread of its own while
// the main thread loads Qt: the first paint then finds it done. Only plain fontconfig calls,
// which are thread-safe; Qt's own font database is left to the main thread.

#include <thread>

namespace ws {

class FontWarmup {
public:
    FontWarmup();
    ~FontWarmup();
    FontWarmup(const FontWarmup&) = delete;
    FontWarmup& operator=(const FontWarmup&) = delete;

private:
    std::thread thread_;
};

}  // namespace ws
