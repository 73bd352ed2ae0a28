// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

#include <cstdint>

namespace ws {

class AppFolder;
class AudioOutput;
class Sleeper;
class mdu_MyCrypto;

// Synchronous playback of word sounds ("voice", scrambled at rest) and application sounds
// ("appvoice", plain). Missing or unplayable files play nothing; the waits still follow.
class ModulePlaySound {
public:
    enum AppSound : int16_t { SuccessWav = 1, FailWav = 2, Notify = 3 };

    ModulePlaySound(const AppFolder& folder, mdu_MyCrypto& crypto, AudioOutput& audio,
                    Sleeper& sleeper);

    void PlayWordSound(const QString& word);
    bool PlayWaveFile(const QString& word);
    void PlayAppSound(int16_t kind);

private:
    const AppFolder& folder_;
    mdu_MyCrypto& crypto_;
    AudioOutput& audio_;
    Sleeper& sleeper_;
};

}  // namespace ws
