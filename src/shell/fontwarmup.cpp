// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/fontwarmup.h"

#include "controls/designfont.h"
#include "controls/subsetfaces.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include <fontconfig/fontconfig.h>

namespace ws {

namespace {
void Warm(const std::string& subsetFolder) {
    FcInit();
    SubsetFaces::Register(subsetFolder);
    // Matching each installed family the first paint uses brings its cache pages in.
    for (const DesignFamily& d : kDesignFamilies)
        for (const char* name : d.installed) {
            if (!name) continue;
            FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
            if (!pattern) continue;
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result;
            if (FcPattern* match = FcFontMatch(nullptr, pattern, &result))
                FcPatternDestroy(match);
            FcPatternDestroy(pattern);
        }
}
}  // namespace

FontWarmup::FontWarmup(std::string subsetFolder) : thread_(Warm, std::move(subsetFolder)) {}

FontWarmup::~FontWarmup() { Finish(); }

void FontWarmup::Finish() {
    if (thread_.joinable()) thread_.join();
}

FontDatabaseWarmup::FontDatabaseWarmup()
    : thread_(QThread::create([] {
          QFontDatabase::families();
          // The default font's fallback for Chinese (the captions of the command buttons):
          // Qt sorts every installed face for it once and keeps the answer for all threads.
          QFontMetrics(QFont()).horizontalAdvance(QChar(0x8BCD));  // 词
      })) {
    thread_->start();
}

FontDatabaseWarmup::~FontDatabaseWarmup() { thread_->wait(); }

}  // namespace ws
