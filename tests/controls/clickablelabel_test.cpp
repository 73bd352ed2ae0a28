// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/clickablelabel.h"
#include "controls/clickrule.h"
#include "controls/colours.h"
#include "controls/labels.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace ws::test {
namespace {

// Checks what counts as a click, first on the bare ClickRule and then on real labels driven by
// simulated mouse events. The rule is fed tables of presses and releases, with the last release
// giving the verdict. The label tests use two labels side by side in one parent and count emitted
// signals; they also cover caption colours, the pointer shape and reports of pointer moves.
TEST(ClickRule, OnlyALeftPressAndReleaseInsideTheSameEnabledControlIsAClick) {
    enum Op { Press, Release, DoublePress };
    struct Step {
        Op op;
        Qt::MouseButton button = Qt::LeftButton;
        // With these defaults a step such as {Press} means the left button, inside an enabled
        // control; a case spells out only what differs.
        bool inside = true, enabled = true;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;  // the last is a release
        bool click;
    };
    const Qt::MouseButton R = Qt::RightButton;
    const Case cases[] = {
        {"press and release inside", {{Press}, {Release}}, true},
        {"release alone", {{Release}}, false},
        {"dragged off", {{Press}, {Release, Qt::LeftButton, false}}, false},
        {"right button", {{Press, R}, {Release, R}}, false},
        {"right release after a left press", {{Press}, {Release, R}}, false},
        {"disabled meanwhile", {{Press}, {Release, Qt::LeftButton, true, false}}, false},
        {"pressed while disabled", {{Press, Qt::LeftButton, true, false}, {Release}}, false},
        {"second release", {{Press}, {Release}, {Release}}, false},
        {"double press", {{Press}, {Release}, {DoublePress}, {Release}}, false},
    };
    for (const Case& c : cases) {
        ClickRule rule;
        bool click = false;
        for (const Step& s : c.steps) {
            if (s.op == Press) rule.Press(s.button, s.inside, s.enabled);
            // A double press cancels instead of pressing, so the release after it has no press to
            // complete.
            if (s.op == DoublePress) rule.Cancel();
            // Each release overwrites the result. In "second release" the first gives true and the
            // last false, and false is what counts.
            if (s.op == Release) click = rule.Release(s.button, s.inside, s.enabled);
        }
        EXPECT_EQ(click, c.click) << c.name;
    }
}

class ClickableLabelTest : public ::testing::Test {
protected:
    // The labels cover x 0 to 79 and 100 to 179, so they don't overlap. The markup in the first
    // caption is there for the plain text check.
    ClickableLabelTest() {
        parent.resize(200, 100);
        a = MakeLabel<ClickableLabel>(&parent, "a", QStringLiteral("A <b>x</b>"), QFont(),
                                      QRect(0, 0, 80, 30), colours::kMagenta);
        b = MakeLabel<ClickableLabel>(&parent, "b", QStringLiteral("B"), QFont(),
                                      QRect(100, 0, 80, 30));
        parent.show();
    }
    QWidget parent;
    // Both labels are children of parent, which deletes them.
    ClickableLabel* a = nullptr;
    ClickableLabel* b = nullptr;
};

TEST_F(ClickableLabelTest, ClicksByTheOneRule) {
    QSignalSpy clicksA(a, &ClickableLabel::clicked), clicksB(b, &ClickableLabel::clicked);
    QTest::mouseClick(a, Qt::LeftButton);
    EXPECT_EQ(clicksA.count(), 1);

    // Pressed on one label, released over the other: neither was clicked.
    QTest::mousePress(a, Qt::LeftButton, {}, QPoint(5, 5));
    // QTest sends the event straight to b, which therefore sees a release without a press of its
    // own.
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));
    // The label is 80 wide, so x 500 is well outside it.
    QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(500, 5));  // dragged off
    EXPECT_EQ(clicksA.count(), 1);
    EXPECT_EQ(clicksB.count(), 0);

    // What Qt delivers for a fast double press: one click.
    QTest::mousePress(a, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(a, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(5, 5));
    // One click from the start of the test and one from this sequence; the last release adds none.
    EXPECT_EQ(clicksA.count(), 2);

    a->setEnabled(false);
    QTest::mouseClick(a, Qt::LeftButton);
    EXPECT_EQ(clicksA.count(), 2);
}

TEST_F(ClickableLabelTest, CaptionIsPlainAndDisabledTextLooksDisabled) {
    EXPECT_EQ(a->textFormat(), Qt::PlainText);
    EXPECT_EQ(a->objectName(), "a");
    // Active and inactive windows must show the same colour, or the caption would change when the
    // window loses focus.
    EXPECT_EQ(a->palette().color(QPalette::Active, QPalette::WindowText), colours::kMagenta);
    EXPECT_EQ(a->palette().color(QPalette::Inactive, QPalette::WindowText), colours::kMagenta);
    EXPECT_NE(a->palette().color(QPalette::Disabled, QPalette::WindowText), colours::kMagenta);
}

TEST_F(ClickableLabelTest, HandPointerOnlyWhereMarked) {
    EXPECT_EQ(a->cursor().shape(), Qt::ArrowCursor);
    a->SetMarkedClickable(true);
    EXPECT_EQ(a->cursor().shape(), Qt::PointingHandCursor);
    a->SetMarkedClickable(false);
    // The cursor is unset, not set to an arrow, so the label goes back to its parent's pointer.
    EXPECT_FALSE(a->testAttribute(Qt::WA_SetCursor));
}

TEST_F(ClickableLabelTest, PointerMovesAreReportedWithNoButtonHeld) {
    // Qt sends moves without a held button only to widgets with mouse tracking on.
    QSignalSpy moves(a, &ClickableLabel::pointerMoved);
    QTest::mouseMove(a, QPoint(10, 10));
    EXPECT_EQ(moves.count(), 1);
}

}  // namespace
}  // namespace ws::test
