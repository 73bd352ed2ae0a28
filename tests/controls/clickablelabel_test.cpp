#include "controls/clickablelabel.h"
#include "controls/clickrule.h"
#include "controls/colours.h"
#include "controls/labels.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ws::test {
namespace {

TEST(ClickRule, OnlyALeftPressAndReleaseInsideTheSameEnabledControlIsAClick) {
    struct Case {
        const char* name;
        std::function<bool(ClickRule&)> run;
        bool click;
    };
    const Qt::MouseButton L = Qt::LeftButton, R = Qt::RightButton;
    const Case cases[] = {
        {"press and release inside", [&](ClickRule& r) { r.Press(L, true, true); return r.Release(L, true, true); }, true},
        {"release alone", [&](ClickRule& r) { return r.Release(L, true, true); }, false},
        {"dragged off", [&](ClickRule& r) { r.Press(L, true, true); return r.Release(L, false, true); }, false},
        {"right button", [&](ClickRule& r) { r.Press(R, true, true); return r.Release(R, true, true); }, false},
        {"right release after a left press", [&](ClickRule& r) { r.Press(L, true, true); return r.Release(R, true, true); }, false},
        {"disabled meanwhile", [&](ClickRule& r) { r.Press(L, true, true); return r.Release(L, true, false); }, false},
        {"pressed while disabled", [&](ClickRule& r) { r.Press(L, true, false); return r.Release(L, true, true); }, false},
        {"second release", [&](ClickRule& r) { r.Press(L, true, true); r.Release(L, true, true); return r.Release(L, true, true); }, false},
        {"double press", [&](ClickRule& r) { r.Press(L, true, true); r.Release(L, true, true); r.Cancel(); return r.Release(L, true, true); }, false},
    };
    for (const Case& c : cases) {
        ClickRule rule;
        EXPECT_EQ(c.run(rule), c.click) << c.name;
    }
}

class ClickableLabelTest : public ::testing::Test {
protected:
    ClickableLabelTest() {
        parent.resize(200, 100);
        a = MakeLabel<ClickableLabel>(&parent, "a", QStringLiteral("A <b>x</b>"), QFont(),
                                      QRect(0, 0, 80, 30), colours::kMagenta);
        b = MakeLabel<ClickableLabel>(&parent, "b", QStringLiteral("B"), QFont(),
                                      QRect(100, 0, 80, 30));
        parent.show();
    }
    QWidget parent;
    ClickableLabel* a = nullptr;
    ClickableLabel* b = nullptr;
};

TEST_F(ClickableLabelTest, ClicksByTheOneRule) {
    QSignalSpy clicksA(a, &ClickableLabel::clicked), clicksB(b, &ClickableLabel::clicked);
    QTest::mouseClick(a, Qt::LeftButton);
    EXPECT_EQ(clicksA.count(), 1);

    // Pressed on one label, released over the other: neither was clicked.
    QTest::mousePress(a, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(500, 5));  // dragged off
    EXPECT_EQ(clicksA.count(), 1);
    EXPECT_EQ(clicksB.count(), 0);

    // What Qt delivers for a fast double press: one click.
    QTest::mousePress(a, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(a, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicksA.count(), 2);

    a->setEnabled(false);
    QTest::mouseClick(a, Qt::LeftButton);
    EXPECT_EQ(clicksA.count(), 2);
}

TEST_F(ClickableLabelTest, CaptionIsPlainAndDisabledTextLooksDisabled) {
    EXPECT_EQ(a->textFormat(), Qt::PlainText);
    EXPECT_EQ(a->objectName(), "a");
    EXPECT_EQ(a->palette().color(QPalette::Active, QPalette::WindowText), colours::kMagenta);
    EXPECT_EQ(a->palette().color(QPalette::Inactive, QPalette::WindowText), colours::kMagenta);
    EXPECT_NE(a->palette().color(QPalette::Disabled, QPalette::WindowText), colours::kMagenta);
}

TEST_F(ClickableLabelTest, HandPointerOnlyWhereMarked) {
    EXPECT_EQ(a->cursor().shape(), Qt::ArrowCursor);
    a->SetMarkedClickable(true);
    EXPECT_EQ(a->cursor().shape(), Qt::PointingHandCursor);
    a->SetMarkedClickable(false);
    EXPECT_FALSE(a->testAttribute(Qt::WA_SetCursor));
}

TEST_F(ClickableLabelTest, PointerMovesAreReportedWithNoButtonHeld) {
    QSignalSpy moves(a, &ClickableLabel::pointerMoved);
    QTest::mouseMove(a, QPoint(10, 10));
    EXPECT_EQ(moves.count(), 1);
}

}  // namespace
}  // namespace ws::test
