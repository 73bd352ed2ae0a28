// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/sdlaudiooutput.h"

#include "store/storeerror.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace ws {

namespace {

void SilentLog(void*, int, SDL_LogPriority, const char*) {}

struct WavDeleter {
    const SdlLibrary* sdl;
    void operator()(Uint8* p) const { sdl->FreeWAV(p); }
};

int BytesPerFrame(SDL_AudioFormat format, int channels) {
    return static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
}

}  // namespace

SdlAudioOutput::SdlAudioOutput(const char* library) : library_(library) {}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0) sdl_->CloseAudioDevice(device_);
    if (sdlStarted_) sdl_->QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::OpenDevice() {
    if (device_ != 0) return true;
    if (deviceFailed_) return false;
    deviceFailed_ = true;  // until proven otherwise; a machine without audio is asked once
    SilenceAlsa();
    sdl_->LogSetOutputFunction(SilentLog, nullptr);
    // The audio subsystem starts the event subsystem, which would take over SIGINT/SIGTERM.
    sdl_->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl_->InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    sdlStarted_ = true;

    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have{};
    device_ = sdl_->OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (device_ == 0) return false;
    format_ = have.format;
    channels_ = have.channels;
    frequency_ = have.freq;
    bufferFrames_ = have.samples;
    deviceFailed_ = false;
    return true;
}

void SdlAudioOutput::Wait(uint32_t ms, bool longSound) {
    if (wait_) wait_->Wait(ms, longSound);
    else sdl_->Delay(ms);
}

bool SdlAudioOutput::PlayFileSync(const QString& path) {
    if (playing_ || Closing()) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes) return false;
    // Never more than the limit, even from a file that grows meanwhile.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    file.close();
    if (bytes.size() > kMaxFileBytes) return false;
    if (!sdl_) {
        QString why;
        sdl_ = SdlLibrary::Load(library_, &why);
        if (!sdl_)
            throw StoreError(QCoreApplication::translate("store", "Cannot load the sound library %1: %2")
                                 .arg(QString::fromLatin1(library_), why));
    }
    playing_ = true;
    const bool played = Play(bytes);
    playing_ = false;
    return played;
}

bool SdlAudioOutput::Play(const QByteArray& bytes) {
    SDL_AudioSpec spec{};
    Uint8* raw = nullptr;
    Uint32 rawLength = 0;
    if (!sdl_->LoadWAV_RW(
            sdl_->RWFromConstMem(bytes.constData(), static_cast<int>(bytes.size())), 1, &spec,
            &raw, &rawLength))
        return false;
    const std::unique_ptr<Uint8, WavDeleter> wav(raw, WavDeleter{sdl_});
    const int sourceFrameBytes = BytesPerFrame(spec.format, spec.channels);
    if (sourceFrameBytes <= 0 || spec.freq <= 0) return false;
    const qint64 sourceFrames = rawLength / static_cast<Uint32>(sourceFrameBytes);
    if (sourceFrames > qint64(kMaxSeconds) * spec.freq) return false;

    if (!OpenDevice()) return false;

    // SDL_AudioCVT rather than SDL_AudioStream: in SDL 2.26 the stream drops part of a
    // sound that is resampled and changes its channel count.
    SDL_AudioCVT cvt;
    if (sdl_->BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, format_,
                          static_cast<Uint8>(channels_), frequency_) < 0)
        return false;
    // SDL multiplies len by len_mult in an int; every product is checked here in 64 bits.
    const qint64 buffer = qint64(rawLength) * std::max(cvt.len_mult, 1);
    if (cvt.len_mult < 1 || buffer > kMaxConvertBytes || buffer > std::numeric_limits<int>::max()) return false;
    std::vector<Uint8> pcm(static_cast<size_t>(buffer));
    std::copy(wav.get(), wav.get() + rawLength, pcm.begin());
    if (cvt.needed) {
        cvt.buf = pcm.data();
        cvt.len = static_cast<int>(rawLength);
        if (sdl_->ConvertAudio(&cvt) != 0 || cvt.len_cvt < 0 || qint64(cvt.len_cvt) > buffer) return false;
        pcm.resize(static_cast<size_t>(cvt.len_cvt));
    } else {
        pcm.resize(rawLength);
    }

    sdl_->ClearQueuedAudio(device_);
    if (!pcm.empty() && sdl_->QueueAudio(device_, pcm.data(), static_cast<Uint32>(pcm.size())) != 0)
        return false;
    sdl_->PauseAudioDevice(device_, 0);

    const auto frameBytes = static_cast<Uint64>(BytesPerFrame(format_, channels_));
    const auto perMs = [&](Uint64 bytes) { return bytes / frameBytes * 1000 / static_cast<Uint64>(frequency_); };
    const Uint64 lengthMs = perMs(pcm.size());
    const bool longSound = lengthMs > static_cast<Uint64>(kLongSoundMs);
    // A device that stops taking data (unplugged) must not hold the program forever.
    const Uint64 deadline = sdl_->GetTicks64() + lengthMs + 2000;
    while (sdl_->GetQueuedAudioSize(device_) > 0 && sdl_->GetTicks64() < deadline && !Closing()) {
        const Uint64 queuedMs = perMs(sdl_->GetQueuedAudioSize(device_));
        // Short steps while the program might be told to close.
        Wait(static_cast<uint32_t>(std::min<Uint64>(queuedMs > 20 ? queuedMs - 10 : 5, 20)), longSound);
    }
    // The last buffers handed to the device are still being heard.
    if (!Closing()) Wait(static_cast<uint32_t>(2 * bufferFrames_ * 1000 / frequency_), longSound);
    if (Closing()) sdl_->ClearQueuedAudio(device_);
    sdl_->PauseAudioDevice(device_, 1);
    return true;
}

}  // namespace ws
