// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's image-format plugins (TIFF, WebP, MNG … with their libraries) are loaded by the first
// picture read whose format is left to Qt to find, which Qt's own style does in the first
// paint. Loading their files on a thread of their own while the main thread builds Qt leaves
// Qt only a reference count to take. Plain dlopen, which is thread-safe; no Qt code runs on
// the thread. The libraries stay loaded as long as this object lives.

#include <QString>

#include <thread>
#include <vector>

namespace ws {

class ImagePluginWarmup {
public:
    // `folder`: Qt's image-format plugin folder, found on the main thread.
    explicit ImagePluginWarmup(QString folder);
    ~ImagePluginWarmup();
    ImagePluginWarmup(const ImagePluginWarmup&) = delete;
    ImagePluginWarmup& operator=(const ImagePluginWarmup&) = delete;

    // Qt's own image-format plugin folder.
    static QString DefaultFolder();

private:
    std::vector<void*> handles_;
    std::thread thread_;
};

}  // namespace ws
