// SPDX-License-Identifier: GPL-3.0-or-later
// The designed look is the one Qt gives where no desktop theme speaks (as in this test
// process): set under any theme, it leaves every screen as it was designed.
#include "controls/designedlook.h"

#include "controls/clickablelabel.h"
#include "controls/colours.h"
#include "controls/keyboardreach.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

// Compares the designed palette and default font with what Qt gives this process, then measures in
// pixels how clearly each kind of control shows the focus. The measuring test takes a picture of a
// control before and after it gets the focus and counts the pixels whose contrast, worked out by
// Luminance and Contrast, is high enough. It also replaces the application's style and palette for
// the rest of the process. The palette test must therefore run first, or it would compare the
// designed palette with itself.
TEST(DesignedLook, ThePaletteIsQtsOwnLightOneInEveryGroupAndRole) {
    const QPalette designed = DesignedPalette();
    const QPalette plain = QApplication::palette();
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto group = static_cast<QPalette::ColorGroup>(g);
            const auto role = static_cast<QPalette::ColorRole>(r);
            // HexArgb keeps the alpha, so a colour that differs only in transparency is caught
            // too.
            EXPECT_EQ(designed.color(group, role).name(QColor::HexArgb).toStdString(),
                      plain.color(group, role).name(QColor::HexArgb).toStdString())
                << "group " << g << " role " << r;
        }
}

TEST(DesignedLook, TheDefaultFontIsQtsPlainOne) {
    EXPECT_EQ(DesignedDefaultFont().family(), QApplication::font().family());
    EXPECT_EQ(DesignedDefaultFont().pointSizeF(), QApplication::font().pointSizeF());
}

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. The lambda undoes the
// sRGB curve before the channels are weighted. Alpha is ignored, so the colours should be opaque.
double Luminance(QColor c) {
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The lighter colour goes on top, so the order of the arguments doesn't matter. Equal colours give
// 1, and black with white gives 1.05 / 0.05 = 21.
double Contrast(QColor a, QColor b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every kind of control that takes the focus shows it, once the keyboard moved it there, in
// pixels that stand at 3:1 or more against what they cover: a line around it, not a tint.
TEST(DesignedLook, TheFocusShowsAtThreeToOneOnEveryKindOfControl) {
    // Set before any control is made, so all of them are drawn in the designed look. QApplication
    // takes ownership of the style.
    QApplication::setStyle(MakeDesignedStyle());
    QApplication::setPalette(DesignedPalette());
    struct Case {
        const char* name;
        bool mainSheet;  // under the main window's button style, as the panels' buttons are
        std::function<QWidget*(QWidget*)> make;
    };
    // A style sheet that sets a border takes over the drawing of a button's frame, so the focus
    // mark has to come from the sheet too; the shared rule is put in here.
    const QString sheet = QStringLiteral(
                              "QPushButton, QToolButton { background-color: rgb(192, 192, 255);"
                              " border: 1px solid rgb(128, 128, 160); border-radius: 2px; }"
                              "QPushButton:focus, QToolButton:focus { ") +
                          QString::fromLatin1(kFocusBorderRule) + QStringLiteral(" }");
    const Case cases[] = {
        {"panel button", true, [](QWidget* p) { return new QPushButton(QStringLiteral("单元测试"), p); }},
        {"icon", true, [](QWidget* p) {
             auto* b = new QToolButton(p);
             b->setText(QStringLiteral("游戏"));
             b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
             return b;
         }},
        {"dialog button", false, [](QWidget* p) { return new QPushButton(QStringLiteral("确定"), p); }},
        {"check box", false, [](QWidget* p) { return new QCheckBox(QStringLiteral("中文"), p); }},
        {"radio button", false, [](QWidget* p) { return new QRadioButton(QStringLiteral("苹果"), p); }},
        {"line edit", false, [](QWidget* p) { return new QLineEdit(p); }},
        {"text view", false, [](QWidget* p) { return new QPlainTextEdit(QStringLiteral("结果"), p); }},
        {"tree", false, [](QWidget* p) {
             auto* t = new QTreeWidget(p);
             new QTreeWidgetItem(t, {QStringLiteral("第 1 单元")});
             return t;
         }},
        {"table", false, [](QWidget* p) { return new QTableWidget(2, 2, p); }},
        {"caption", false, [](QWidget* p) {
             auto* l = new ClickableLabel(p);
             l->setText(QStringLiteral("帮助"));
             QObject::connect(l, &ClickableLabel::clicked, [] {});
             return l;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        SetBackColor(&window, colours::kBack);
        if (c.mainSheet) window.setStyleSheet(sheet);
        window.resize(300, 200);
        // Somewhere else for the focus to be. Without it the control could have the focus from the
        // start, and the two pictures would be alike.
        QWidget* other = new QLineEdit(&window);
        other->setGeometry(200, 150, 90, 30);
        QWidget* control = c.make(&window);
        control->setGeometry(20, 20, 160, 100);
        control->setFocusPolicy(Qt::StrongFocus);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus(Qt::TabFocusReason);
        const QImage before = control->grab().toImage();
        // Qt sets this on a window once the user moves the focus by key, and styles may draw the
        // focus frame only then. setFocus alone doesn't do it, so the test does, after the first
        // picture.
        window.setAttribute(Qt::WA_KeyboardFocusChange);
        control->setFocus(Qt::TabFocusReason);
        // Without the focus nothing would change, and the count below would wrongly blame the
        // drawing.
        ASSERT_TRUE(control->hasFocus());
        const QImage after = control->grab().toImage();
        // The loop uses the second picture's coordinates in the first, so both must be the same
        // size.
        ASSERT_EQ(before.size(), after.size());
        int strong = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (Contrast(before.pixelColor(x, y), after.pixelColor(x, y)) >= 3.0) ++strong;
        // At least a line around a small box: the focus frame of a check box's caption.
        EXPECT_GE(strong, 80);
    }
}

}  // namespace
}  // namespace ws::test
