// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one maker of the designed labels: name, caption, font, place, and optionally the text
// colour and alignment (left empty, the label keeps Qt's). Captions are plain text always:
// words come from the database, and a '<' must never turn them into markup.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace ws {

void SetUpLabel(QLabel* label, const char* name, const QString& text, const QFont& font,
                const QRect& rect, const QColor& color = QColor(), Qt::Alignment align = {});

// `Label` is QLabel or ClickableLabel.
template <class Label>
Label* MakeLabel(QWidget* parent, const char* name, const QString& text, const QFont& font,
                 const QRect& rect, const QColor& color = QColor(), Qt::Alignment align = {}) {
    auto* label = new Label(parent);
    SetUpLabel(label, name, text, font, rect, color, align);
    return label;
}

}  // namespace ws
