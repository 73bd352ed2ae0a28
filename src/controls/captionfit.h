// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Long English and Chinese stay readable in a caption of fixed size: a text that does not fit
// in the designed font is drawn smaller, step by step down to a floor, wrapped on word
// boundaries. A text that fits keeps the designed font, so it looks exactly as designed.

#include <QFont>
#include <QSize>
#include <QString>

class QLabel;

namespace ws {

struct CaptionFit {
    static constexpr double kFloor = 0.6;  // of the designed size
    static constexpr double kStep = 0.05;

    // The font `text` is drawn in inside `box`: `designed` when it fits, else the largest
    // step that does, else the floor. `rich`: the text is HTML (a label with marked letters).
    static QFont Font(const QString& text, const QFont& designed, QSize box, bool rich = false);

    // What a caption shows: in `font`, and `text` cut with "…" where even the floor does not
    // hold it whole.
    struct Shown {
        QFont font;
        QString text;
        bool cut = false;
    };
    static Shown Fit(const QString& text, const QFont& designed, QSize box);

    // Sets `text` on a word-wrapping `label` in the fitting font; a plain text cut even at the
    // floor has its whole self as the tooltip (rich text is fitted, never cut). The label's font at its first call is
    // taken as the designed one.
    static void SetText(QLabel* label, const QString& text);
    // The text last given to SetText, whole.
    static QString WholeText(const QLabel* label);
};

}  // namespace ws
