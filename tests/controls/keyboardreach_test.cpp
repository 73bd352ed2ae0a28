// SPDX-License-Identifier: GPL-3.0-or-later
// The designed controls without a mouse: Tab reaches them, a click leaves the focus where it
// was, Space and Enter press them, screen readers see a named button, and nothing of it shows
// until the keyboard moved the focus.
#include "controls/boxes.h"
#include "controls/clickablelabel.h"
#include "controls/keyboardreach.h"
#include "controls/labels.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ws::test {
namespace {

enum class Kind { Button, CheckBox, ToolButton, Label };

// One control and what a screen reader must be told about it. `name` also becomes the last part of
// the test's name.
struct Row {
    const char* name;
    Kind kind;
    QAccessible::Role role;
    QString accessibleName;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// A window with the control under test between two plain buttons, so Tab has a way in and out.
class Reach : public ::testing::TestWithParam<Row> {
protected:
    // Qt's default Tab order follows the order of creation, so `before_`, the control and `after_`
    // must be made in that sequence. A failed ASSERT in here keeps the test body from running.
    void SetUp() override {
        window_ = std::make_unique<QWidget>();
        window_->resize(300, 100);
        before_ = new QPushButton(QStringLiteral("before"), window_.get());
        before_->setGeometry(0, 0, 60, 30);
        const QRect at(80, 0, 100, 30);
        switch (GetParam().kind) {
        case Kind::Button: {
            auto* b = MakeButton(window_.get(), "b", QStringLiteral("选择词库"), at);
            QObject::connect(b, &QPushButton::clicked, [this] { ++presses_; });
            control_ = b;
            break;
        }
        case Kind::CheckBox: {
            // Starts unchecked; every press flips it and so gives exactly one toggled(), which
            // keeps the count comparable with the other controls' clicked().
            auto* c = MakeCheckBox(window_.get(), "c", "乱序", window_->font(), at, false);
            // The panels follow their boxes by toggled(), which the screen reader's toggle gives too.
            QObject::connect(c, &QCheckBox::toggled, [this] { ++presses_; });
            control_ = c;
            break;
        }
        case Kind::ToolButton: {
            auto* t = new QToolButton(window_.get());
            t->setText(QStringLiteral("帮助"));
            t->setGeometry(at);
            // This button is built by hand rather than by one of the Make helpers, so it has to be
            // made reachable explicitly.
            MakeKeyboardReachable(t);
            QObject::connect(t, &QToolButton::clicked, [this] { ++presses_; });
            control_ = t;
            break;
        }
        case Kind::Label: {
            auto* l = MakeLabel<ClickableLabel>(window_.get(), "l", QStringLiteral(" Words "),
                                                window_->font(), at);
            // The connection does more than count: a label becomes a Tab stop only when something
            // listens to its clicked(), as the tests at the end of this file check.
            QObject::connect(l, &ClickableLabel::clicked, [this] { ++presses_; });
            control_ = l;
            break;
        }
        }
        after_ = new QPushButton(QStringLiteral("after"), window_.get());
        after_->setGeometry(200, 0, 60, 30);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        window_->activateWindow();
        // Gives the focus a known start, so that one Tab leads to the control and a click that
        // steals the focus is noticed.
        before_->setFocus(Qt::OtherFocusReason);
    }

    // Owns the three widgets below as their Qt parent; the raw pointers are valid only as long as
    // it lives.
    std::unique_ptr<QWidget> window_;
    QPushButton* before_ = nullptr;
    QPushButton* after_ = nullptr;
    QWidget* control_ = nullptr;
    // Presses of the control seen so far. GoogleTest builds a new fixture for each test, so it
    // starts at 0.
    int presses_ = 0;
};

TEST_P(Reach, TabReachesItAClickLeavesTheFocusAndSpaceOrEnterPressIt) {
    // The click comes first, while `before_` still holds the focus; after the Tab below it could
    // no longer show that a click leaves the focus alone.
    QTest::mouseClick(control_, Qt::LeftButton, {}, QPoint(8, control_->height() / 2));
    EXPECT_EQ(presses_, 1);
    EXPECT_EQ(QApplication::focusWidget(), before_) << "a click took the focus";

    QTest::keyClick(before_, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), control_);
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        const int was = presses_;
        // Key_Enter is the key of the number pad and arrives with the keypad modifier on a real
        // keyboard; Key_Return is the main one.
        QTest::keyClick(control_, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(presses_, was + 1) << "key " << key;
    }
    QTest::keyClick(control_, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after_);
    // Going back from `after_` shows that the control is a stop in both directions.
    QTest::keyClick(after_, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), control_);

    control_->setEnabled(false);
    // The key is sent straight to the disabled control. The count stays at 4: one mouse click and
    // the three keys.
    QTest::keyClick(control_, Qt::Key_Return);
    EXPECT_EQ(presses_, 4) << "a disabled control pressed";
}

// Drives the control only through its accessibility interface, with no mouse or key event. A check
// box offers a toggle where the other controls offer a press, so the role picks the action.
TEST_P(Reach, AScreenReaderSeesANamedControlItCanPress) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control_);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), GetParam().role);
    EXPECT_EQ(a->text(QAccessible::Name), GetParam().accessibleName);
    QAccessibleActionInterface* actions = a->actionInterface();
    ASSERT_NE(actions, nullptr);
    const QString action = GetParam().role == QAccessible::CheckBox
                               ? QAccessibleActionInterface::toggleAction()
                               : QAccessibleActionInterface::pressAction();
    ASSERT_TRUE(actions->actionNames().contains(action)) << actions->actionNames().join(',').toStdString();
    actions->doAction(action);
    // Qt's buttons press as an animated click, a moment later.
    for (int i = 0; i < 100 && presses_ == 0; ++i) QTest::qWait(10);
    // The wait ends at the first press or after 100 rounds of 10 ms, about a second, so a press
    // that never comes fails here instead of hanging.
    EXPECT_EQ(presses_, 1);
}

// Each row runs through both tests above. The label's caption is " Words " but its expected name
// is "Words": the padding is for the eye and must not reach a screen reader. The row names serve
// as test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Controls, Reach,
    ::testing::Values(Row{"Button", Kind::Button, QAccessible::Button, QStringLiteral("选择词库")},
                      Row{"CheckBox", Kind::CheckBox, QAccessible::CheckBox, QStringLiteral("乱序")},
                      Row{"ToolButton", Kind::ToolButton, QAccessible::Button, QStringLiteral("帮助")},
                      Row{"ClickableLabel", Kind::Label, QAccessible::Button, QStringLiteral("Words")}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// The quizzes judge a choice on clicked(): a screen reader's toggle must give it, as a click does.
TEST(ChoiceAccessibility, AScreenReadersToggleClicksTheChoice) {
    // Must come before the query below: Qt creates an object's accessibility interface on the
    // first request and keeps it, so a later install would not change this one.
    InstallPressableAccessibility();
    QWidget window;
    auto* choice = new QRadioButton(QStringLiteral("蜜蜂"), &window);
    int clicks = 0;
    QObject::connect(choice, &QRadioButton::clicked, [&] { ++clicks; });
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(choice);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::RadioButton);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("蜜蜂"));
    EXPECT_FALSE(a->state().checked);
    a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // There is no wait here, so the click has to be delivered before doAction() returns.
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(choice->isChecked());
    EXPECT_TRUE(a->state().checked);
    choice->setEnabled(false);
    // A disabled choice must stop offering the action, not merely ignore it.
    EXPECT_FALSE(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
}

// Draws the widget on its own, so two widgets at different places in a window can be compared. The
// image is needed because QPixmap has no pixel comparison.
QImage Grab(QWidget* w) { return w->grab().toImage(); }

// A label that takes the focus must look exactly as the designed label that took none.
TEST(ClickableLabelLooks, ATabStopLabelDrawsItsTextAsThePlainLabelDid) {
    struct Case {
        const char* name;
        QString text;
        Qt::Alignment align;
        bool wrap, enabled;
    };
    for (const Case& c : {Case{"left", QStringLiteral("青禾教育软件"), {}, false, true},
                          Case{"centred caption", QStringLiteral(" Words "), Qt::AlignCenter, false, true},
                          Case{"disabled number", QStringLiteral("12"), Qt::AlignCenter, false, false},
                          Case{"wrapped", QStringLiteral("a long caption that wraps"), {}, true, true}}) {
        // Both labels get the same size, text, font, colour and alignment, so a differing pixel
        // can come only from the class or its focus.
        QWidget window;
        window.resize(240, 60);
        QLabel* plain = MakeLabel<QLabel>(&window, "plain", c.text, window.font(), {0, 0, 100, 50},
                                          Qt::blue, c.align);
        auto* pressable = MakeLabel<ClickableLabel>(&window, "pressable", c.text, window.font(),
                                                    {120, 0, 100, 50}, Qt::blue, c.align);
        // An empty slot is enough to make the label a Tab stop.
        QObject::connect(pressable, &ClickableLabel::clicked, [] {});
        for (QLabel* l : {plain, static_cast<QLabel*>(pressable)}) {
            l->setWordWrap(c.wrap);
            l->setEnabled(c.enabled);
        }
        // Without this check the comparison could pass on a label that never entered the Tab order
        // and so proves nothing.
        ASSERT_EQ(pressable->focusPolicy(), Qt::TabFocus) << c.name;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        pressable->setFocus(Qt::OtherFocusReason);  // focus not from the keyboard: nothing shown
        EXPECT_EQ(Grab(pressable), Grab(plain)) << c.name;
    }
}

// Buttons and boxes in the Tab order, even holding the focus, look as they did out of it.
TEST(ReachableLooks, AButtonOrBoxWithTheFocusFromNoKeyLooksAsBefore) {
    QWidget window;
    window.resize(300, 100);
    // Away from the pointer's corner, where a button would be drawn hovered.
    auto* button = MakeButton(&window, "b", QStringLiteral("选择词库"), {40, 40, 100, 30});
    auto* plainButton = MakeButton(&window, "pb", QStringLiteral("选择词库"), {160, 40, 100, 30});
    auto* box = MakeCheckBox(&window, "c", "乱序", window.font(), {40, 75, 100, 20}, true);
    auto* plainBox = MakeCheckBox(&window, "pc", "乱序", window.font(), {160, 75, 100, 20}, true);
    // The two plain twins match the others in size, caption and state and differ only in being out
    // of the Tab order.
    plainButton->setFocusPolicy(Qt::NoFocus);
    plainBox->setFocusPolicy(Qt::NoFocus);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    button->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(Grab(button), Grab(plainButton));
    box->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(Grab(box), Grab(plainBox));
}

TEST(ClickableLabelLooks, TheFocusShowsOnlyAfterTheKeyboardMovedIt) {
    QWidget window;
    window.resize(240, 60);
    auto* first = new QPushButton(QStringLiteral("x"), &window);
    first->setGeometry(0, 0, 40, 30);
    auto* label = MakeLabel<ClickableLabel>(&window, "l", QStringLiteral("下一个"), window.font(),
                                            {60, 0, 100, 30});
    QObject::connect(label, &ClickableLabel::clicked, [] {});
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The look to compare with, taken before the label has ever held the focus.
    const QImage unfocused = Grab(label);
    label->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(Grab(label), unfocused);
    // Moves the focus back so that the Tab key has somewhere to come from; only then does the
    // label receive it for a keyboard reason.
    first->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(label->hasFocus());
    const QImage focused = Grab(label);
    // Guards the comparison below, which would also hold if no frame were drawn. Cutting 3 pixels
    // from each side of the 100 by 30 label leaves 94 by 24 to compare.
    EXPECT_NE(focused, unfocused);
    // The frame (three pixels) lies inside the label: the text's own pixels are where they were.
    EXPECT_EQ(focused.copy(label->rect().adjusted(3, 3, -3, -3)),
              unfocused.copy(label->rect().adjusted(3, 3, -3, -3)));
}

TEST(ClickableLabelReach, ALabelNothingListensToStaysOutOfTheTabOrder) {
    QWidget window;
    auto* label = MakeLabel<ClickableLabel>(&window, "l", QStringLiteral("玩游戏，学英语"), window.font(),
                                            {0, 0, 100, 30});
    // Listening to pointerMoved() must not count: only a listener on clicked() makes the label
    // something to press.
    QObject::connect(label, &ClickableLabel::pointerMoved, [] {});
    EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(IsPressable(label));
}

}  // namespace
}  // namespace ws::test
