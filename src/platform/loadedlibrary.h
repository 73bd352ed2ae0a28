// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A shared library opened by name while the program runs (dlopen), for one that would bring a
// crowd of others into every start if it were linked. Opened once per process and never
// closed: its threads may outlive the caller.

#include <QString>

namespace ws {

class LoadedLibrary {
public:
    // The library, or null with the loader's reason in `error`. One attempt per name.
    static const LoadedLibrary* Open(const char* name, QString* error);

    // Sets `function` to the library's `symbol`; false (and the first missing name in
    // `*missing`) when the library has none.
    template <class F>
    bool Find(const char* symbol, F& function, QString* missing) const {
        function = reinterpret_cast<F>(Symbol(symbol));
        if (!function && missing->isEmpty()) *missing = QString::fromLatin1(symbol);
        return function != nullptr;
    }

private:
    explicit LoadedLibrary(void* handle) : handle_(handle) {}
    void* Symbol(const char* symbol) const;

    void* handle_;
};

}  // namespace ws
