// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/imagepluginwarmup.h"

#include <QLibraryInfo>

#include <dirent.h>
#include <dlfcn.h>

#include <string>

namespace ws {

// Walks a plugin folder on a background thread and loads each file whose name ends in ".so",
// keeping the handles until the destructor has joined the thread and releases them. A folder that
// cannot be opened leaves nothing loaded.
ImagePluginWarmup::ImagePluginWarmup(QString folder) {
    thread_ = std::thread([this, dir = folder.toStdString()] {
        DIR* d = opendir(dir.c_str());
        if (!d) return;
        while (const dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            // The length test comes first, because size() - 3 would wrap round for a shorter name.
            // "a.so" passes, a bare ".so" does not.
            if (name.size() < 4 || name.compare(name.size() - 3, 3, ".so") != 0) continue;
            if (void* h = dlopen((dir + "/" + name).c_str(), RTLD_LAZY)) handles_.push_back(h);
        }
        closedir(d);
    });
}

ImagePluginWarmup::~ImagePluginWarmup() {
    // The thread fills handles_ without a lock, so it must have ended before the list is read.
    thread_.join();
    for (void* h : handles_) dlclose(h);
}

QString ImagePluginWarmup::DefaultFolder() {
    return QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats");
}

}  // namespace ws
