// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/wordmedia.h"

#include "store/appfolder.h"
#include "store/mdu_mycrypto.h"

#include <utility>

namespace ws {

WordMedia::WordMedia(const AppFolder& folder, mdu_MyCrypto& crypto, ContentKind kind,
                     const QString& english)
    : crypto_(crypto), kind_(kind), english_(english) {
    if (!AppFolder::IsSafeName(english)) return;
    const ContentKindFacts& facts = FactsOf(kind);
    const QString relative =
        QLatin1String(facts.folder) + QLatin1Char('/') + english + QLatin1String(facts.plainExtension);
    // A plain default picture is the pack's own and needs no conversion.
    if (!(facts.KeepsPlain(english) && folder.IsContentFile(relative))) {
        scrambleAgain_ = !facts.KeepsPlain(english);
        crypto_.WordFileToPlain(kind, english);
    }
    if (folder.IsContentFile(relative)) path_ = folder.Path(relative);
}

void WordMedia::Scramble() {
    path_.clear();
    if (!std::exchange(scrambleAgain_, false)) return;
    crypto_.WordFileToScrambled(kind_, english_);
}

WordMedia::~WordMedia() {
    if (!scrambleAgain_) return;
    try {
        crypto_.WordFileToScrambled(kind_, english_);
    } catch (...) {
        // Still listed as plain: the exit hook and the next start's sweep scramble it.
    }
}

}  // namespace ws
