// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/loadedlibrary.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <map>
#include <mutex>
#include <string>

namespace ws {

// Opens shared libraries by name and remembers each outcome for the life of the process. Under one
// lock, a name is looked up among the opened libraries, then among the failures, and reaches the
// system loader only when neither has it. Symbol lookups then go through the handle kept in the
// shared object.
const LoadedLibrary* LoadedLibrary::Open(const char* name, QString* error) {
    static std::mutex mutex;
    static std::map<std::string, const LoadedLibrary*> opened;
    static std::map<std::string, QString> failed;
    const std::lock_guard lock(mutex);
    if (const auto it = opened.find(name); it != opened.end()) return it->second;
    if (const auto it = failed.find(name); it == failed.end()) {
#ifdef _WIN32
        if (HMODULE handle = ::LoadLibraryA(name))
            return opened[name] = new LoadedLibrary(reinterpret_cast<void*>(handle));
        failed[name] = QStringLiteral("%1: error %2").arg(QLatin1String(name)).arg(::GetLastError());
#else
        if (void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL))
            return opened[name] = new LoadedLibrary(handle);
        // dlerror forgets its message once read, so the text is kept for later calls with this
        // name.
        failed[name] = QString::fromLocal8Bit(dlerror());
#endif
    }
    if (error) *error = failed[name];
    return nullptr;
}

#ifdef _WIN32
void* LoadedLibrary::Symbol(const char* symbol) const {
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle_), symbol));
}
#else
void* LoadedLibrary::Symbol(const char* symbol) const { return dlsym(handle_, symbol); }
#endif

}  // namespace ws
