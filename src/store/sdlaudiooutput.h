// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QtGlobal>

#include <cstdint>

#include "platform/services.h"
#include "store/sdllibrary.h"

namespace ws {

// How the window's thread spends the time a sound plays. Without one, it sleeps.
class PlaybackWait {
public:
    virtual ~PlaybackWait() = default;
    // True once the program is closing: the sound playing ends and no other one starts.
    virtual bool Closing() const = 0;
    // Waits about `ms`. A short sound holds everything for later, as a sleep would; during a
    // long one the window is kept painted and a close request ends the sound.
    virtual void Wait(uint32_t ms, bool longSound) = 0;
};

// Synchronous WAV playback through SDL2 audio. The device is opened on the first sound and
// kept for later ones; a call returns when the sound has been heard to its end (the queue
// drained and the device's own buffering waited out). A missing or unplayable file, or no
// audio device at all, plays nothing, returns false and writes nothing to stderr. SDL
// itself is loaded at the first sound (sdllibrary.h); without it that sound throws a
// StoreError naming the library, which stops the program with its message box.
//
// A sound that would not fit sensibly in memory is refused as a missing one: a file over
// kMaxFileBytes, a sound over kMaxSeconds, or a conversion whose buffer would pass
// kMaxConvertBytes (SDL computes it in an int). A sound asked for while one plays (from
// events the wait lets run) is not played.
class SdlAudioOutput : public AudioOutput {
public:
    static constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;
    static constexpr int kMaxSeconds = 30;
    static constexpr qint64 kMaxConvertBytes = 64 * 1024 * 1024;
    // Longer sounds keep the window painted and end on a close request.
    static constexpr int kLongSoundMs = 6000;

    explicit SdlAudioOutput(const char* library = SdlLibrary::kName);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool PlayFileSync(const QString& path) override;
    void SetWait(PlaybackWait* wait) { wait_ = wait; }

private:
    bool OpenDevice();
    bool Play(const QByteArray& bytes);
    void Wait(uint32_t ms, bool longSound);
    bool Closing() const { return wait_ && wait_->Closing(); }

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
    PlaybackWait* wait_ = nullptr;
    bool playing_ = false;
};

}  // namespace ws
