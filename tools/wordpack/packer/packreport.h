// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a build tells the teacher: its notes, its warnings and its lists of words, one word
// to a line (a comma belongs to "Yes, please."), whole in wordpack-report.txt in the new
// content folder, and cut to their first lines on the console.

#include "packer/mediabatch.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace ws {

struct WordListNotice {
    QString what;  // "words without a picture"
    QStringList words;
};

class PackReport {
public:
    static constexpr const char* kFileName = "wordpack-report.txt";
    static constexpr int kConsoleLines = 10;  // of each list

    // `shown`: how many words of each list; -1 for all of them.
    static QStringList Lines(const QStringList& notes, const QStringList& warnings,
                             const std::vector<WordListNotice>& lists, int shown);
    // "Pictures: … converted, … copied, … missing." and the same for sounds.
    static QStringList MediaLines(const MediaCounts& m);
};

}  // namespace ws
