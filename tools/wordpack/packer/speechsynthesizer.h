// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Speaks a word with espeak-ng (linked as a library) at a pace for children. The library
// keeps one voice for the whole process, so the calls take turns.

#include "packer/soundconverter.h"

#include <QString>

namespace ws {

class SpeechSynthesizer {
public:
    static constexpr int kWordsPerMinute = 130;
    static constexpr const char* kDefaultVoice = "en-gb";

    // Empty when the voice is ready, else why not.
    static QString Start(const QString& voice);
    // The spoken text, ready for SoundConverter::Finish; no samples when it failed.
    static SoundConverter::Pcm Speak(const QString& text);
};

}  // namespace ws
