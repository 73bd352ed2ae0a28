// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Converts the pictures and sounds of all words on every core and writes them, scrambled,
// into a content folder being made: Pics/<word>.pet and voice/<word>.abw.

#include "packer/pictureconverter.h"
#include "packer/soundconverter.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace ws {

struct MediaWord {
    QString name;     // the word as its files are named in the content folder
    QString picture;  // source files; empty when there is none
    QString sound;
};

struct MediaCounts {
    int picturesConverted = 0, picturesCopied = 0, picturesMissing = 0;
    int soundsConverted = 0, soundsSynthesised = 0, soundsMissing = 0;
};

// What a run wrote, by word in the list's order.
struct MediaReport {
    MediaCounts counts;
    QStringList warnings;
    QStringList synthesised;  // words spoken by the packer
    QStringList silent;       // words left without a sound
};

struct MediaProgress {
    int wordsDone = 0, words = 0;
    int pictures = 0, sounds = 0;  // written so far
};

class MediaBatch {
public:
    struct Options {
        PictureConverter::Fit fit = PictureConverter::Fit::Auto;
        bool speakMissing = true;  // SpeechSynthesizer::Start has been called
        int maxSeconds = SoundConverter::kMaxSeconds;  // no word sound is longer
    };
    // Throws StoreError when a file cannot be written.
    static MediaReport Run(const std::vector<MediaWord>& words, const QString& root, const Options& options,
                           const std::function<void(const MediaProgress&)>& onProgress);
};

}  // namespace ws
