// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the application's three feedback sounds as 16-bit PCM mono WAV files:
//   maketones APPVOICE_DIR
// SuccessWav1.wav: a cheerful rising chime; FailWav0.wav: a soft falling pair; Notify0.wav: a
// single soft ding. Soft bell tones, since a child hears them many times a session.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;

struct Note {
    double start;      // seconds
    double frequency;  // Hz
    double length;     // seconds until it has faded
    double level;
};

std::vector<double> Render(const std::vector<Note>& notes, double total) {
    std::vector<double> out(static_cast<size_t>(total * kRate), 0.0);
    for (const Note& n : notes) {
        const size_t first = static_cast<size_t>(n.start * kRate);
        const size_t count = static_cast<size_t>(n.length * kRate);
        for (size_t i = 0; i < count && first + i < out.size(); ++i) {
            const double t = double(i) / kRate;
            const double attack = std::min(1.0, t / 0.006);
            const double decay = std::exp(-4.5 * t / n.length);
            const double w = 2 * std::numbers::pi * n.frequency * t;
            // A few harmonics give the bell colour.
            const double tone = std::sin(w) + 0.28 * std::sin(2 * w) * std::exp(-3 * t) +
                                0.08 * std::sin(3 * w) * std::exp(-6 * t);
            out[first + i] += n.level * attack * decay * tone;
        }
    }
    double peak = 0;
    for (double v : out) peak = std::max(peak, std::abs(v));
    const size_t fade = kRate / 50;  // no click at the end
    for (size_t i = 0; i < out.size(); ++i) {
        double v = peak > 0 ? out[i] / peak * 0.7 : 0;
        if (i + fade > out.size()) v *= double(out.size() - i) / fade;
        out[i] = v;
    }
    return out;
}

void Put16(std::ofstream& f, uint16_t v) {
    const char b[2] = {char(v & 0xFF), char(v >> 8)};
    f.write(b, 2);
}

void Put32(std::ofstream& f, uint32_t v) {
    for (int i = 0; i < 4; ++i) f.put(char((v >> (8 * i)) & 0xFF));
}

bool WriteWav(const std::filesystem::path& path, const std::vector<double>& samples) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    f.write("RIFF", 4);
    Put32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 1);  // mono
    Put32(f, kRate);
    Put32(f, kRate * 2);
    Put16(f, 2);
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, dataBytes);
    for (double v : samples) Put16(f, uint16_t(int16_t(std::lround(v * 32767))));
    return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: maketones APPVOICE_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    // C6, E6, G6, then C7 ringing out: about 0.6 s.
    const auto success = Render({{0.00, 1046.5, 0.30, 0.8},
                                 {0.10, 1318.5, 0.30, 0.8},
                                 {0.20, 1568.0, 0.30, 0.8},
                                 {0.30, 2093.0, 0.30, 0.9}},
                                0.60);
    // G5 then E5, gentle rather than a buzzer.
    const auto fail = Render({{0.00, 784.0, 0.35, 0.8}, {0.18, 659.3, 0.40, 0.8}}, 0.58);
    const auto notify = Render({{0.00, 880.0, 0.32, 1.0}}, 0.32);

    const std::pair<const char*, const std::vector<double>*> files[] = {
        {"SuccessWav1.wav", &success}, {"FailWav0.wav", &fail}, {"Notify0.wav", &notify}};
    for (const auto& [name, samples] : files) {
        if (!WriteWav(dir / name, *samples)) {
            std::fprintf(stderr, "maketones: cannot write %s\n", (dir / name).c_str());
            return 1;
        }
    }
    return 0;
}
