// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/progressreporter.h"

namespace ws {

namespace {
constexpr int kBarWidth = 30;
}

ProgressReporter::ProgressReporter(QTextStream& stream, bool terminal) : stream_(stream), terminal_(terminal) {}

void ProgressReporter::Show(const MediaProgress& p) {
    if (p.words <= 0) return;
    const int percent = static_cast<int>(100LL * p.wordsDone / p.words);
    if (terminal_) {
        if (percent == lastPercent_ && p.wordsDone != p.words) return;  // a redraw per percent is enough
        lastPercent_ = percent;
        const int filled = kBarWidth * p.wordsDone / p.words;
        stream_ << '\r' << '[' << QString(filled, QLatin1Char('#')) << QString(kBarWidth - filled, QLatin1Char(' '))
                << "] " << qSetFieldWidth(3) << percent << qSetFieldWidth(0) << "%  " << p.wordsDone << '/' << p.words
                << " words, " << p.pictures << " pictures, " << p.sounds << " sounds";
        stream_.flush();
        drawn_ = true;
        return;
    }
    const int tenth = percent / 10;
    if (tenth <= lastTenth_) return;
    lastTenth_ = tenth;
    stream_ << "packing: " << tenth * 10 << "% (" << p.wordsDone << " of " << p.words << " words, " << p.pictures
            << " pictures, " << p.sounds << " sounds)\n";
    stream_.flush();
}

void ProgressReporter::Finish() {
    if (drawn_) stream_ << '\n';
    drawn_ = false;
    stream_.flush();
}

}  // namespace ws
