// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/labels.h"

#include "controls/colours.h"

#include <QLabel>

namespace ws {

// Gives a label its name, text, font, place and optional colour and alignment; the plain format is
// set before the text, so no caption is ever taken for markup.
void SetUpLabel(QLabel* label, const char* name, const QString& text, const QFont& font,
                const QRect& rect, const QColor& color, Qt::Alignment align) {
    label->setObjectName(QString::fromUtf8(name));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setGeometry(rect);
    if (align) label->setAlignment(align);
    if (color.isValid()) SetTextColor(label, color);
}

}  // namespace ws
