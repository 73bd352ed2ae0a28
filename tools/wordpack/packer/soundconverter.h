// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns a teacher's recording (WAV of any common encoding, MP3, Ogg Vorbis, Opus, FLAC,
// decoded with libsndfile; a phone's AMR or M4A/AAC, decoded with FFmpeg) into the WAV the program plays best: 16-bit PCM, mono, at
// 22,050 Hz or the source's own rate when it is PCM already (up to 48 kHz); trimmed of the
// silence at both ends (below the room's own noise floor) and peak-normalised, so that all words sound equally loud. Safe on
// several threads.
// A recording is decoded as a stream: only its first `maxSeconds` after the leading silence
// are ever held, so an hour-long file costs time, not memory, and the pack never holds a word
// sound longer than that.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace ws {

class SoundConverter {
public:
    static constexpr int kRate = 22050;
    static constexpr double kSilenceDbfs = -50.0;  // quieter than this at the ends is cut
    static constexpr double kPeakDbfs = -1.0;
    static constexpr int kMaxSeconds = 6;       // the default cut
    static constexpr int kMaxSecondsLimit = 30; // the program refuses longer sounds
    static constexpr int kMaxSourceRate = 384000;

    struct Pcm {
        int rate = 0;
        std::vector<float> samples;  // mono, full scale +-1
        bool keepRate = false;       // written at `rate` instead of kRate
    };
    struct Outcome {
        enum Kind { Converted, Unreadable } kind = Unreadable;
        QByteArray wav;
        QStringList warnings;  // name the file by its file name
    };

    static Outcome Convert(const QString& path, int maxSeconds = kMaxSeconds);
    // Resamples, trims, normalises and writes `pcm`, cut to `maxSeconds` (`*cut` says whether
    // it was); empty when nothing is left above silence.
    static QByteArray Finish(Pcm pcm, int maxSeconds = kMaxSeconds, bool* cut = nullptr);
    static QByteArray Wav16(int rate, const std::vector<int16_t>& samples);

private:
    // Finish, adding to `out`'s warnings: nothing but silence, or cut (`longer`: sound went on).
    static Outcome Finished(Outcome out, const QString& name, Pcm pcm, bool longer, int maxSeconds);
};

}  // namespace ws
