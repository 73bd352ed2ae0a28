// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/sdllibrary.h"

#include <dlfcn.h>

#include <QCoreApplication>

#include <map>
#include <memory>
#include <string>

namespace ws {

namespace {

// Loads a sound library at run time into a table of function pointers and quiets ALSA's error
// output. Load remembers the outcome for each name, so a repeated call gets the same table or the
// same error text without another attempt. Resolve fills one pointer of the table and notes the
// first name that fails. SilenceAlsa works apart from the table and acts once per process.
template <class F>
bool Resolve(void* handle, const char* symbol, F& function, QString* missing) {
    // F is deduced from the table's own field, so the cast gives the type declared in SDL's
    // header.
    function = reinterpret_cast<F>(dlsym(handle, symbol));
    if (!function && missing->isEmpty()) *missing = QString::fromLatin1(symbol);
    return function != nullptr;
}

void SilentAlsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

const SdlLibrary* SdlLibrary::Load(const char* name, QString* error) {
    // One attempt per name: a missing library is not looked for again at every sound.
    static std::map<std::string, std::unique_ptr<SdlLibrary>> loaded;
    static std::map<std::string, QString> failed;
    if (const auto it = loaded.find(name); it != loaded.end()) return it->second.get();
    if (const auto it = failed.find(name); it != failed.end()) {
        if (error) *error = it->second;
        return nullptr;
    }
    QString why;
    // RTLD_NOW makes unresolved functions fail here rather than at a later call; RTLD_LOCAL keeps
    // the library's names out of the lookups of others.
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    auto sdl = std::make_unique<SdlLibrary>();
    if (!handle) {
        // dlerror() describes the latest failure, so it is read before any other dl call.
        why = QString::fromLocal8Bit(dlerror());
    } else {
        QString missing;
        SdlLibrary& s = *sdl;
        // With & instead of && every lookup runs even after one fails. The language leaves the
        // order of the operands open, so with several functions missing the message names one of
        // them, not necessarily the topmost.
        const bool all = Resolve(handle, "SDL_SetHint", s.SetHint, &missing) &
                         Resolve(handle, "SDL_LogSetOutputFunction", s.LogSetOutputFunction, &missing) &
                         Resolve(handle, "SDL_InitSubSystem", s.InitSubSystem, &missing) &
                         Resolve(handle, "SDL_QuitSubSystem", s.QuitSubSystem, &missing) &
                         Resolve(handle, "SDL_OpenAudioDevice", s.OpenAudioDevice, &missing) &
                         Resolve(handle, "SDL_CloseAudioDevice", s.CloseAudioDevice, &missing) &
                         Resolve(handle, "SDL_PauseAudioDevice", s.PauseAudioDevice, &missing) &
                         Resolve(handle, "SDL_RWFromConstMem", s.RWFromConstMem, &missing) &
                         Resolve(handle, "SDL_LoadWAV_RW", s.LoadWAV_RW, &missing) &
                         Resolve(handle, "SDL_FreeWAV", s.FreeWAV, &missing) &
                         Resolve(handle, "SDL_BuildAudioCVT", s.BuildAudioCVT, &missing) &
                         Resolve(handle, "SDL_ConvertAudio", s.ConvertAudio, &missing) &
                         Resolve(handle, "SDL_ClearQueuedAudio", s.ClearQueuedAudio, &missing) &
                         Resolve(handle, "SDL_QueueAudio", s.QueueAudio, &missing) &
                         Resolve(handle, "SDL_GetQueuedAudioSize", s.GetQueuedAudioSize, &missing) &
                         Resolve(handle, "SDL_GetTicks64", s.GetTicks64, &missing) &
                         Resolve(handle, "SDL_Delay", s.Delay, &missing);
        if (!all) why = QCoreApplication::translate("store", "%1 has no %2").arg(QString::fromLatin1(name), missing);
    }
    // A non-empty text is the sign of failure for both branches above. The table is freed on
    // return, and the stored text answers later calls.
    if (!why.isEmpty()) {
        // A library without the functions is left loaded: it may have started threads.
        failed[name] = why;
        if (error) *error = why;
        return nullptr;
    }
    // The static map owns the table; callers keep the plain pointer and must not delete it.
    return (loaded[name] = std::move(sdl)).get();
}

void SilenceAlsa() {
    static bool done = false;
    if (done) return;
    // Set before the attempt, so a missing libasound is not looked for again.
    done = true;
    // The handle is never closed, which keeps the library and its handler in place. A later load
    // of the same library in the process gets this same instance, handler included.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(SilentAlsa);
}

}  // namespace ws
