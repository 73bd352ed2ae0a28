// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The designed buttons, check boxes and frames of a panel whose keys belong to the panel
// itself (Space and the arrows move the reader): buttons and boxes take the focus from Tab
// only, never from a click (keyboardreach.h); boxes and frames fill with the designed back
// colour.

#include <QFont>
#include <QRect>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QString;
class QWidget;

namespace ws {

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const char* text, const QFont& font,
                        const QRect& rect, bool ticked);
QGroupBox* MakeFrame(QWidget* parent, const char* name, const QRect& rect);
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text,
                        const QRect& rect);

}  // namespace ws
