// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Control geometry is designed in twips: 15 twips are one pixel at 96 dots per inch.

#include "platform/roundhalfeven.h"

#include <QRect>

namespace ws {

constexpr int kTwipsPerPixel = 15;

inline int TwipsToPixels(double twips) { return RoundHalfEven(twips / kTwipsPerPixel); }

inline QRect TwipsRect(double left, double top, double width, double height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

}  // namespace ws
