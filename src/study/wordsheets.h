// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a teacher prints from a unit, drawn on any paged device (a printer, Qt's print preview
// or a PDF writer), always on A4: word cards, eight to a page (2 x 4) with the picture, the
// English in the reader's English face and the Chinese, light cut lines and optionally the
// Chinese on a mirrored back page; and a dictation sheet, numbered lines with the Chinese and
// a blank, the answer key last. A long phrase or meaning wraps over the lines it needs and is
// made smaller only down to a readable 9 pt, never clipped. No widgets: the print dialog only
// chooses.

#include <QImage>
#include <QString>

#include <vector>

class QPagedPaintDevice;

namespace ws {

class RandomSource;

struct SheetWord {
    QString english, chinese;
    QImage picture;  // the word's own; null: an empty frame is printed
};

class WordSheets {
public:
    static constexpr int kColumns = 2, kRows = 4, kCardsPerPage = kColumns * kRows;
    static constexpr int kDictationLinesPerPage = 18;

    // Sets A4 portrait with 10 mm margins and draws. False when the device cannot be painted
    // on (a PDF file that cannot be written).
    static bool DrawCards(QPagedPaintDevice& device, const std::vector<SheetWord>& words, bool chineseOnBack);
    static bool DrawDictation(QPagedPaintDevice& device, const std::vector<SheetWord>& words, const QString& title);

    // The words in a new order for a shuffled sheet (Fisher-Yates on the program's random source).
    static std::vector<SheetWord> Shuffled(std::vector<SheetWord> words, RandomSource& random);
};

}  // namespace ws
