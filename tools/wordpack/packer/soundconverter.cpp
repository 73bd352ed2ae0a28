// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/soundconverter.h"

#include "packer/mediaprobe.h"
#include "packer/phonedecoder.h"
#include "packer/wavfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <samplerate.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>

namespace ws {

namespace {

// Turns a recording into a mono 16-bit WAV with its outer silence removed and its peak set to a
// fixed level. Convert checks the file and has ReadWindow take just the needed stretch from it;
// Finish then resamples, trims, limits and amplifies that stretch, and Wav16 packs it. Both stages
// use the same silence level, and either may find the sound too long.
struct SndCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};

// Uncompressed PCM in a plain container: already what the program plays, rate and all.
bool IsPlainPcm(int format) {
    // The masks separate container from sample coding and drop the byte-order bits, so either byte
    // order qualifies.
    const int major = format & SF_FORMAT_TYPEMASK, sub = format & SF_FORMAT_SUBMASK;
    const bool container = major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX || major == SF_FORMAT_AIFF ||
                           major == SF_FORMAT_RF64;
    const bool pcm = sub == SF_FORMAT_PCM_S8 || sub == SF_FORMAT_PCM_U8 || sub == SF_FORMAT_PCM_16 ||
                     sub == SF_FORMAT_PCM_24 || sub == SF_FORMAT_PCM_32;
    return container && pcm;
}

// Converts decibels to an amplitude where 1.0 is full scale; -40 dB, for example, would be 0.01.
float SilenceLevel() { return static_cast<float>(std::pow(10.0, SoundConverter::kSilenceDbfs / 20)); }

// The mono stream of a recording from a little before its first sound above silence, at most
// `keep` samples from there; `longer` when sound goes on after them.
struct Window {
    std::vector<float> samples;
    bool longer = false;
};

// Reads up to the given number of frames (interleaved, `channels` each) into the buffer.
using FrameReader = std::function<long(float*, long)>;

Window ReadWindow(const FrameReader& read, int channels, size_t keep, size_t lead) {
    Window w;
    const float silence = SilenceLevel();
    std::deque<float> before;  // the resampler's run-up, so the onset sounds as it did
    bool started = false;
    size_t kept = 0;
    std::vector<float> frames(4096 * static_cast<size_t>(channels));
    long got;
    while (!w.longer && (got = read(frames.data(), 4096)) > 0) {
        for (long f = 0; f < got; ++f) {
            float sum = 0;
            for (int c = 0; c < channels; ++c) sum += frames[static_cast<size_t>(f * channels + c)];
            const float v = sum / static_cast<float>(channels);
            const bool loud = std::fabs(v) >= silence;
            if (!started && !loud) {
                before.push_back(v);
                if (before.size() > lead) before.pop_front();
                continue;
            }
            if (!started) {
                started = true;
                w.samples.assign(before.begin(), before.end());
                w.samples.reserve(w.samples.size() + std::min<size_t>(keep, 1u << 20));
            }
            if (kept < keep) {
                w.samples.push_back(v);
                ++kept;
            } else if (loud) {
                w.longer = true;
                break;
            }
        }
    }
    return w;
}

std::vector<float> Resample(const std::vector<float>& in, int from, int to) {
    if (from == to || in.empty()) return in;
    const double ratio = double(to) / from;
    // The spare 16 frames leave room for rounding: 1000 samples from 44100 to 22050 Hz get space
    // for 516. The vector is then cut to what was really produced.
    std::vector<float> out(static_cast<size_t>(std::ceil(in.size() * ratio)) + 16);
    SRC_DATA d{};
    d.data_in = in.data();
    d.input_frames = static_cast<long>(in.size());
    d.data_out = out.data();
    d.output_frames = static_cast<long>(out.size());
    d.src_ratio = ratio;
    if (src_simple(&d, SRC_SINC_MEDIUM_QUALITY, 1) != 0) return {};
    out.resize(static_cast<size_t>(d.output_frames_gen));
    return out;
}

// Where the speech of a noisy recording lies: short windows' loudness measured, the quietest
// tenth taken as the room's noise floor, and speech where a window is 15 dB above it (or, in a
// recording with little quiet, 20 dB under its loudest window). Empty (from == to) when the
// floor is below the silence level, so a clean recording is cut sample by sample.
std::pair<size_t, size_t> AboveNoise(const std::vector<float>& x, int rate) {
    const size_t window = static_cast<size_t>(std::max(1, rate / 50));  // 20 ms
    std::vector<float> rms;
    for (size_t at = 0; at + window <= x.size(); at += window) {
        double sum = 0;
        for (size_t i = at; i < at + window; ++i) sum += double(x[i]) * x[i];
        rms.push_back(float(std::sqrt(sum / double(window))));
    }
    if (rms.size() < 10) return {0, 0};
    std::vector<float> sorted = rms;
    std::sort(sorted.begin(), sorted.end());
    const float floor = sorted[sorted.size() / 10];
    if (floor < SilenceLevel()) return {0, 0};  // quieter than silence: cut sample by sample
    const float gate = std::min(floor * 5.62f, sorted.back() * 0.1f);
    size_t first = rms.size(), last = 0;
    for (size_t i = 0; i < rms.size(); ++i)
        if (rms[i] >= gate) first = std::min(first, i), last = i + 1;
    if (first >= last) return {0, 0};
    return {first * window, last * window};
}

}  // namespace

QByteArray SoundConverter::Wav16(int rate, const std::vector<int16_t>& samples) {
    QByteArray data;
    data.reserve(static_cast<qsizetype>(samples.size() * 2));
    for (int16_t s : samples) {
        // WAV data is little-endian whatever the machine's own order.
        const auto le = qToLittleEndian(s);
        data.append(reinterpret_cast<const char*>(&le), 2);
    }
    return WavFile(1, 1, rate, 16, data);  // PCM, mono
}

QByteArray SoundConverter::Finish(Pcm pcm, int maxSeconds, bool* cut) {
    const int rate = pcm.keepRate ? pcm.rate : kRate;
    const std::vector<float> x = Resample(pcm.samples, pcm.rate, rate);
    const float silence = SilenceLevel();
    auto loud = [&](float v) { return std::fabs(v) >= silence; };
    auto first = std::find_if(x.begin(), x.end(), loud);
    if (first == x.end()) return {};
    auto last = std::find_if(x.rbegin(), x.rend(), loud).base();
    // Over room noise every sample is "loud": the speech is where the windows rise above it.
    if (const auto [from, to] = AboveNoise(x, rate); from < to) {
        const auto margin = static_cast<std::ptrdiff_t>(rate / 100);  // the onset and the fading end
        first = x.begin() + std::max<std::ptrdiff_t>(0, std::ptrdiff_t(from) - margin);
        last = x.begin() + std::min<std::ptrdiff_t>(std::ptrdiff_t(x.size()), std::ptrdiff_t(to) + margin);
    }
    const auto most = static_cast<std::ptrdiff_t>(maxSeconds) * rate;
    if (cut) *cut = last - first > most;
    if (last - first > most) last = first + most;
    float peak = 0;
    for (auto it = first; it != last; ++it) peak = std::max(peak, std::fabs(*it));
    const double gain = std::pow(10.0, kPeakDbfs / 20) / peak;
    std::vector<int16_t> out;
    out.reserve(static_cast<size_t>(last - first));
    for (auto it = first; it != last; ++it)
        out.push_back(static_cast<int16_t>(std::clamp(std::lround(*it * gain * 32767), -32768L, 32767L)));
    return Wav16(rate, out);
}

SoundConverter::Outcome SoundConverter::Convert(const QString& path, int maxSeconds) {
    Outcome out;
    const QString name = QFileInfo(path).fileName();
    if (name.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive)) {
        // Mapped, not read: a recording of hours must not be held in memory to check its header.
        QFile f(path);
        const uchar* bytes = f.open(QIODevice::ReadOnly) && f.size() > 0 ? f.map(0, f.size()) : nullptr;
        if (bytes && MediaProbe::IsTruncatedWav(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes),
                                                                          static_cast<qsizetype>(f.size()))))
            out.warnings << QCoreApplication::translate("wordpack", "%1 is cut short; the recording may stop early").arg(name);
    }
    if (name.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive)) {
        // MPEG decoding reports its resyncs on stderr; a file that is no MP3 at all never
        // gets that far.
        QFile f(path);
        const QByteArray head = f.open(QIODevice::ReadOnly) ? f.read(3) : QByteArray();
        const bool frame = head.size() >= 2 && uchar(head[0]) == 0xFF && (uchar(head[1]) & 0xE0) == 0xE0;
        if (!head.startsWith("ID3") && !frame) {
            out.warnings << QCoreApplication::translate("wordpack", "%1 is not a sound this packer can read (not MP3)").arg(name);
            return out;
        }
    }
    maxSeconds = std::clamp(maxSeconds, 1, kMaxSecondsLimit);
    if (PhoneDecoder::Reads(name)) {
        PhoneDecoder phone(path);
        if (!phone.error().isEmpty()) {
            out.warnings << QCoreApplication::translate("wordpack", "%1 is not a sound this packer can read (%2)")
                                .arg(name, phone.error());
            return out;
        }
        if (phone.rate() > kMaxSourceRate) {
            out.warnings << QCoreApplication::translate("wordpack", "%1 is not a sound this packer can read (%2 Hz, %3 channels)")
                                .arg(name).arg(phone.rate()).arg(1);
            return out;
        }
        const Window window = ReadWindow([&](float* into, long most) { return long(phone.Read(into, int(most))); }, 1,
                                         static_cast<size_t>(maxSeconds) * size_t(phone.rate()),
                                         static_cast<size_t>(phone.rate() / 20));
        if (!phone.decodedAny()) {
            out.warnings << QCoreApplication::translate("wordpack", "%1 is not a sound this packer can read (%2)")
                                .arg(name, QCoreApplication::translate("wordpack", "none of its data could be decoded"));
            return out;
        }
        return Finished(std::move(out), name, {phone.rate(), window.samples, false}, window.longer, maxSeconds);
    }
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndCloser> file(sf_open(QFile::encodeName(path).constData(), SFM_READ, &info));
    if (!file || info.channels < 1 || info.samplerate < 1) {
        out.warnings << QCoreApplication::translate("wordpack", "%1 is not a sound this packer can read (%2)")
                            .arg(name, QString::fromLocal8Bit(sf_strerror(file.get())));
        return out;
    }
    if (info.samplerate > kMaxSourceRate || info.channels > 64) {
        out.warnings << QCoreApplication::translate("wordpack", "%1 is not a sound this packer can read (%2 Hz, %3 channels)")
                            .arg(name).arg(info.samplerate).arg(info.channels);
        return out;
    }
    SNDFILE* sf = file.get();
    Window window = ReadWindow([sf](float* into, long most) { return long(sf_readf_float(sf, into, most)); },
                               info.channels, static_cast<size_t>(maxSeconds) * size_t(info.samplerate),
                               static_cast<size_t>(info.samplerate / 20));
    // Above 48 kHz a 30 s sound would pass the program's 8 MiB: such files are resampled too.
    const bool keepRate = IsPlainPcm(info.format) && info.samplerate <= 48000;
    return Finished(std::move(out), name, {info.samplerate, std::move(window.samples), keepRate}, window.longer, maxSeconds);
}

SoundConverter::Outcome SoundConverter::Finished(Outcome out, const QString& name, Pcm pcm, bool longer, int maxSeconds) {
    bool cut = false;
    out.wav = Finish(std::move(pcm), maxSeconds, &cut);
    if (out.wav.isEmpty()) {
        out.warnings << QCoreApplication::translate("wordpack", "%1 holds nothing but silence").arg(name);
        return out;
    }
    if (longer || cut)
        out.warnings << QCoreApplication::translate("wordpack", "%1 is longer than %2 s after its silence is cut; only its first %2 s are packed")
                            .arg(name).arg(maxSeconds);
    out.kind = Outcome::Converted;
    return out;
}

}  // namespace ws
