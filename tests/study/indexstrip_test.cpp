// SPDX-License-Identifier: GPL-3.0-or-later
// The strip's numbers of three or more digits (sections of more than 99 words) fit their
// slot whole at the fitting font size; one and two digits keep the designed size.
#include <gtest/gtest.h>

#include <QFontMetricsF>

#include "readwordrig.h"
#include "study/indexstrip.h"

namespace ws::test {
namespace {

TEST(IndexStripNumbers, EveryNumberFitsItsSlotWhole) {
    ReaderRig rig;
    rig.AddWords(1, 1, false);
    rig.Start();
    const QLabel* slot = rig.Label("lblIndex_0");
    const QFont design = slot->font();
    const double width = slot->contentsRect().width();
    // The fault: at the designed size four digits overflow the slot and are clipped.
    EXPECT_GT(QFontMetricsF(design).horizontalAdvance(QStringLiteral("1000")), width);
    for (int number : {1, 9, 10, 99, 100, 999, 1000, 9999, 10000, 32767}) {
        SCOPED_TRACE(number);
        const double points = IndexStrip::FittingPointSize(number, design.pointSizeF());
        if (number <= 99) {
            EXPECT_EQ(points, design.pointSizeF());
        }
        QFont fitted = design;
        fitted.setPointSizeF(points);
        EXPECT_LE(QFontMetricsF(fitted).horizontalAdvance(QString::number(number)), width);
    }
}

TEST(IndexStripNumbers, ASlotGivesTheSizeOfItsOwnNumber) {
    IndexStrip strip;
    strip.Update(1200, 1000);  // the page 993 to 1008
    EXPECT_EQ(strip.SlotAt(6).number, 999);
    EXPECT_DOUBLE_EQ(strip.SlotAt(6).PointSize(12), 8);
    EXPECT_EQ(strip.SlotAt(7).number, 1000);
    EXPECT_DOUBLE_EQ(strip.SlotAt(7).PointSize(12), 6);
    strip.Update(40, 3);
    EXPECT_DOUBLE_EQ(strip.SlotAt(0).PointSize(12), 12);
}

}  // namespace
}  // namespace ws::test
