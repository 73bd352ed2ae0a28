// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/packreport.h"

#include <QCoreApplication>

namespace ws {

// Builds the report as plain lines: the notes unchanged, then the warnings with a prefix, then
// each non-empty list as a heading with its words indented below. The same code serves the full
// report and the shortened one, with `shown` alone deciding.
QStringList PackReport::Lines(const QStringList& notes, const QStringList& warnings,
                              const std::vector<WordListNotice>& lists, int shown) {
    QStringList lines = notes;
    for (const QString& w : warnings) lines << QCoreApplication::translate("wordpack", "warning: ") + w;
    for (const WordListNotice& list : lists) {
        if (list.words.isEmpty()) continue;
        // With 25 words and `shown` at 10, ten are listed and the last line says 15 more; the
        // heading still counts 25. A negative `shown` cuts nothing.
        const bool cut = shown >= 0 && list.words.size() > shown;
        lines << QCoreApplication::translate("wordpack", "warning: %1 %2:").arg(list.words.size()).arg(list.what);
        for (const QString& word : cut ? list.words.mid(0, shown) : list.words) lines << QStringLiteral("  ") + word;
        if (cut)
            lines << QCoreApplication::translate("wordpack", "  … and %1 more, all of them in %2")
                         .arg(list.words.size() - shown)
                         .arg(QLatin1String(kFileName));
    }
    return lines;
}

// Both lines are returned even when their counts are zero.
QStringList PackReport::MediaLines(const MediaCounts& m) {
    return {QCoreApplication::translate("wordpack", "Pictures: %1 converted, %2 copied, %3 missing.")
                .arg(m.picturesConverted)
                .arg(m.picturesCopied)
                .arg(m.picturesMissing),
            QCoreApplication::translate("wordpack", "Sounds: %1 converted, %2 synthesised, %3 missing.")
                .arg(m.soundsConverted)
                .arg(m.soundsSynthesised)
                .arg(m.soundsMissing)};
}

}  // namespace ws
