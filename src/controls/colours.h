// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The designed colours of the panels and windows, and the two ways they are applied.

#include <QColor>

class QWidget;

namespace ws {

namespace colours {
inline const QColor kBack(192, 192, 255);  // every panel and window
inline const QColor kPink(255, 192, 255);
inline const QColor kGreen(0, 255, 0);
inline const QColor kWhite(255, 255, 255);
inline const QColor kPurple(128, 0, 128);
inline const QColor kViolet(192, 0, 192);
inline const QColor kNavy(0, 0, 128);
inline const QColor kOrange(192, 64, 0);
inline const QColor kBlue(0, 0, 255);
inline const QColor kMagenta(255, 0, 255);
}  // namespace colours

// Enabled text only: a disabled control keeps the style's grey, so it looks disabled.
void SetTextColor(QWidget* w, const QColor& color);

// A filled background. An inherited colour is not enough: the style's own palette for boxes
// and frames would win over it.
void SetBackColor(QWidget* w, const QColor& color);

}  // namespace ws
