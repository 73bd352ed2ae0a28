// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/loadedlibrary.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>

namespace ws {

const LoadedLibrary* LoadedLibrary::Open(const char* name, QString* error) {
    static std::mutex mutex;
    static std::map<std::string, const LoadedLibrary*> opened;
    static std::map<std::string, QString> failed;
    const std::lock_guard lock(mutex);
    if (const auto it = opened.find(name); it != opened.end()) return it->second;
    if (const auto it = failed.find(name); it == failed.end()) {
        if (void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL))
            return opened[name] = new LoadedLibrary(handle);
        failed[name] = QString::fromLocal8Bit(dlerror());
    }
    if (error) *error = failed[name];
    return nullptr;
}

void* LoadedLibrary::Symbol(const char* symbol) const { return dlsym(handle_, symbol); }

}  // namespace ws
