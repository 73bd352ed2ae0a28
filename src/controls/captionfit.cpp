// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/captionfit.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTextDocument>
#include <QVariant>

#include <cmath>
#include <limits>

namespace ws {

namespace {

constexpr const char* kDesignedFont = "wsDesignedFont";
constexpr const char* kWholeText = "wsWholeText";

// One line that is wide enough fits as the design drew it, even where the face's line height
// is a little more than the caption's; wrapped lines must fit whole.
bool Fits(const QString& text, const QFont& font, QSize box, bool rich) {
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(font);
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        if (doc.idealWidth() <= box.width()) return true;
        doc.setTextWidth(box.width());
        return doc.idealWidth() <= box.width() && doc.size().height() <= box.height();
    }
    if (!text.contains(QLatin1Char('\n')) && QFontMetrics(font).horizontalAdvance(text) <= box.width()) return true;
    const QRect r = QFontMetrics(font).boundingRect(QRect(0, 0, box.width(), std::numeric_limits<int>::max() / 2),
                                                    Qt::TextWordWrap | Qt::AlignHCenter, text);
    return r.width() <= box.width() && r.height() <= box.height();
}

}  // namespace

QFont CaptionFit::Font(const QString& text, const QFont& designed, QSize box, bool rich) {
    if (text.isEmpty() || Fits(text, designed, box, rich)) return designed;
    const double points = designed.pointSizeF();
    QFont font = designed;
    const int steps = static_cast<int>(std::lround((1.0 - kFloor) / kStep));
    for (int i = 1; i <= steps; ++i) {
        font.setPointSizeF(points * (1.0 - kStep * i));
        if (Fits(text, font, box, rich)) return font;
    }
    return font;
}

CaptionFit::Shown CaptionFit::Fit(const QString& text, const QFont& designed, QSize box) {
    Shown shown{Font(text, designed, box), text};
    if (Fits(text, shown.font, box, false)) return shown;
    // The longest start that fits with the mark; the whole text is there to be read otherwise.
    const QString ellipsis(QChar(0x2026));
    qsizetype low = 0, high = text.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (Fits(text.left(mid).trimmed() + ellipsis, shown.font, box, false)) low = mid;
        else high = mid - 1;
    }
    shown.text = text.left(low).trimmed() + ellipsis;
    shown.cut = true;
    return shown;
}

void CaptionFit::SetText(QLabel* label, const QString& text) {
    QVariant designed = label->property(kDesignedFont);
    if (!designed.isValid()) {
        designed = label->font();
        label->setProperty(kDesignedFont, designed);
    }
    const QSize box = label->contentsRect().size();
    // Marked-up text is never cut: its marks would be lost with the cut part.
    const Shown shown = label->textFormat() == Qt::RichText
                            ? Shown{Font(text, designed.value<QFont>(), box, true), text}
                            : Fit(text, designed.value<QFont>(), box);
    if (shown.font != label->font()) label->setFont(shown.font);
    label->setProperty(kWholeText, text);
    label->setToolTip(shown.cut ? text : QString());
    label->setText(shown.text);
}

QString CaptionFit::WholeText(const QLabel* label) {
    const QVariant whole = label->property(kWholeText);
    return whole.isValid() ? whole.toString() : label->text();
}

}  // namespace ws
