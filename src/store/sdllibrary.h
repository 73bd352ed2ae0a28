// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SDL2 loaded by name when the first sound plays, not linked: with it come some thirty
// libraries (PulseAudio, ALSA, codecs, Wayland...) that would otherwise all be loaded and
// relocated before the first window. Only the functions the audio output uses are
// resolved; SDL's own headers give their types.

#include <SDL.h>

#include <QString>

namespace ws {

struct SdlLibrary {
    // The library the program needs; a test may name another.
    static constexpr const char* kName = "libSDL2-2.0.so.0";

    // Loads `name` once per process and resolves every function, or gives null and says
    // why in `error`. A library once loaded stays loaded: SDL's threads may outlive us.
    static const SdlLibrary* Load(const char* name, QString* error);

    decltype(&::SDL_SetHint) SetHint;
    decltype(&::SDL_LogSetOutputFunction) LogSetOutputFunction;
    decltype(&::SDL_InitSubSystem) InitSubSystem;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem;
    decltype(&::SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&::SDL_CloseAudioDevice) CloseAudioDevice;
    decltype(&::SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&::SDL_RWFromConstMem) RWFromConstMem;
    decltype(&::SDL_LoadWAV_RW) LoadWAV_RW;
    decltype(&::SDL_FreeWAV) FreeWAV;
    decltype(&::SDL_BuildAudioCVT) BuildAudioCVT;
    decltype(&::SDL_ConvertAudio) ConvertAudio;
    decltype(&::SDL_ClearQueuedAudio) ClearQueuedAudio;
    decltype(&::SDL_QueueAudio) QueueAudio;
    decltype(&::SDL_GetQueuedAudioSize) GetQueuedAudioSize;
    decltype(&::SDL_GetTicks64) GetTicks64;
    decltype(&::SDL_Delay) Delay;
};

// ALSA reports a machine without a sound card on stderr unless given an error handler;
// set before SDL opens its ALSA driver. Without libasound there is nothing to silence.
void SilenceAlsa();

}  // namespace ws
