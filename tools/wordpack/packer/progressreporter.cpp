// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/progressreporter.h"

#include <QCoreApplication>

namespace ws {

namespace {
// Show turns the counts into a percentage and writes it either as a bar over the previous one or
// as a log line, using the last value shown to skip repeats. Finish closes the bar's line and
// belongs after the last Show.
constexpr int kBarWidth = 30;
}

ProgressReporter::ProgressReporter(QTextStream& stream, bool terminal) : stream_(stream), terminal_(terminal) {}

void ProgressReporter::Show(const MediaProgress& p) {
    if (p.words <= 0) return;
    // The long long factor keeps the product from overflowing an int.
    const int percent = static_cast<int>(100LL * p.wordsDone / p.words);
    if (terminal_) {
        // The final call passes even if its percentage was already drawn, so the counts end
        // complete.
        if (percent == lastPercent_ && p.wordsDone != p.words) return;  // a redraw per percent is enough
        lastPercent_ = percent;
        const int filled = kBarWidth * p.wordsDone / p.words;
        stream_ << '\r' << '[' << QString(filled, QLatin1Char('#')) << QString(kBarWidth - filled, QLatin1Char(' '))
                << "] " << qSetFieldWidth(3) << percent << qSetFieldWidth(0) << "%  "
                << QCoreApplication::translate("wordpack", "%1/%2 words, %3 pictures, %4 sounds")
                       .arg(p.wordsDone)
                       .arg(p.words)
                       .arg(p.pictures)
                       .arg(p.sounds);
        stream_.flush();
        drawn_ = true;
        return;
    }
    const int tenth = percent / 10;
    // Starting from 0, nothing is printed below 10%. A jump from 7% to 23% prints one line, for
    // 20%.
    if (tenth <= lastTenth_) return;
    lastTenth_ = tenth;
    stream_ << QCoreApplication::translate("wordpack", "packing: %1% (%2 of %3 words, %4 pictures, %5 sounds)")
                   .arg(tenth * 10)
                   .arg(p.wordsDone)
                   .arg(p.words)
                   .arg(p.pictures)
                   .arg(p.sounds)
            << '\n';
    stream_.flush();
}

void ProgressReporter::Finish() {
    if (drawn_) stream_ << '\n';
    drawn_ = false;
    stream_.flush();
}

}  // namespace ws
