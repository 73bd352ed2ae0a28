// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

#include "platform/services.h"
#include "store/sdllibrary.h"

namespace ws {

// Synchronous WAV playback through SDL2 audio. The device is opened on the first sound and
// kept for later ones; a call returns when the sound has been heard to its end (the queue
// drained and the device's own buffering waited out). A missing or unplayable file, or no
// audio device at all, plays nothing, returns false and writes nothing to stderr. SDL
// itself is loaded at the first sound (sdllibrary.h); without it that sound throws a
// StoreError naming the library, which stops the program with its message box.
class SdlAudioOutput : public AudioOutput {
public:
    explicit SdlAudioOutput(const char* library = SdlLibrary::kName);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool PlayFileSync(const QString& path) override;

private:
    bool OpenDevice();

    const char* library_;
    const SdlLibrary* sdl_ = nullptr;
    bool sdlStarted_ = false;
    bool deviceFailed_ = false;
    uint32_t device_ = 0;
    // The format the device was opened with.
    uint16_t format_ = 0;
    int channels_ = 0;
    int frequency_ = 0;
    int bufferFrames_ = 0;
};

}  // namespace ws
