// SPDX-License-Identifier: GPL-3.0-or-later
// The main window without a mouse: Tab and Shift+Tab go round every control once, in the order
// the eye reads them, the keys press what they reach, and the picture keeps the reader's keys.
#include "shell/formmain.h"

#include "controls/keyboardreach.h"
#include "mainwindowrig.h"
#include "storerig.h"
#include "study/effects/modtranseffects.h"
#include "study/readword.h"
#include "study/wordlist.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

class KeyboardWalk : public ::testing::Test {
protected:
    KeyboardWalk() {
        AddThreeWords(rig);
        rig.AddWord({1, 1, 2, 0, "two", "二"});
        effects = std::make_unique<modTransEffects>(rig.timeline, rig.timeline, rig.random);
        window = ShownMainWindow(MainWindowDeps(rig, *effects));
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        picture = window->findChild<QWidget*>("Picture1");
    }
    // The names of the focus stops from the picture round to it again.
    QStringList Round(Qt::Key key) {
        QStringList names;
        for (int i = 0; i < 200; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QWidget* now = QApplication::focusWidget();
            if (now == picture || !now) break;
            names << now->objectName();
        }
        return names;
    }

    StoreRig rig;
    std::unique_ptr<modTransEffects> effects;
    std::unique_ptr<FormMain> window;
    QWidget* picture = nullptr;
};

TEST_F(KeyboardWalk, TabGoesRoundEveryControlOnceAndShiftTabTheOtherWay) {
    ASSERT_EQ(QApplication::focusWidget(), picture) << "the reader's keys belong to the picture";
    const QStringList forward = Round(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), picture) << forward.join(' ').toStdString();

    // Every visible control a mouse could press is a stop, once.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool pressable = qobject_cast<QAbstractButton*>(w) || IsPressable(w);
        if (!pressable || !w->isVisible() || !w->isEnabled() || w == picture) continue;
        EXPECT_EQ(forward.count(w->objectName()), 1) << w->objectName().toStdString();
    }
    // The side buttons top to bottom, the icons left to right.
    const QString sides = QStringLiteral("cmdBook cmdReadWord cmdWordList cmdGame cmdTest cmdWrite cmdScore cmdHelp");
    EXPECT_TRUE(forward.join(' ').contains(sides)) << forward.join(' ').toStdString();
    EXPECT_TRUE(forward.join(' ').contains("imgCommand_1 imgCommand_0 imgCommand_3"));
    // The reader's own controls follow the picture: arrows, numbers, boxes, sections.
    EXPECT_TRUE(forward.join(' ').startsWith("cmdNextWord lblIndexPrev lblIndex_0 lblIndex_1"))
        << forward.join(' ').toStdString();  // the previous arrow is off at the first word

    // The boxes as they stand on the screen, left to right.
    EXPECT_TRUE(forward.join(' ').contains("lblIndexNext chkEnglish chkChinese chkRead chkAutoplay"))
        << forward.join(' ').toStdString();

    QStringList backward = Round(Qt::Key_Backtab);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward);
}

TEST_F(KeyboardWalk, KeysPressWhatTheFocusReachedAndThePictureKeepsTheReadersKeys) {
    auto* english = window->findChild<QLabel*>("txtEnglish");
    ASSERT_EQ(english->text(), "w0");
    QTest::keyClick(picture, Qt::Key_Right);
    EXPECT_EQ(english->text(), "w1");
    EXPECT_EQ(picture->accessibleName(), "w1") << "the picture is named after its word";
    QTest::keyClick(picture, Qt::Key_Space);
    EXPECT_EQ(english->text(), "w2");
    QTest::keyClick(picture, Qt::Key_Left);
    EXPECT_EQ(english->text(), "w1");

    // To the English box and untick it with Space; Enter ticks it again.
    auto* box = window->findChild<QCheckBox*>("chkEnglish");
    for (int i = 0; i < 100 && QApplication::focusWidget() != box; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), box);
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_FALSE(english->isVisible());
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(english->isVisible());
    EXPECT_EQ(english->text(), "w1") << "a key on a box moved the reader";

    // Enter on the word list's button brings its panel to the front.
    auto* listButton = window->findChild<QAbstractButton*>("cmdWordList");
    for (int i = 0; i < 100 && QApplication::focusWidget() != listButton; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), listButton);
    QTest::keyClick(listButton, Qt::Key_Return);
    EXPECT_TRUE(window->WordList1->isVisible());
}

// Space on a reader control reached by Tab does its job and leaves the focus in place, so the
// next Space does it again; a click gives the reader its keys back, as it always did.
TEST_F(KeyboardWalk, SpaceOnAControlKeepsTheFocusThereAClickGivesItToThePicture) {
    struct Case {
        const char* control;
        const char* focusAfter;  // a section shown is switched off: the next stop takes the focus
    };
    const Case cases[] = {
        {"chkChinese", "chkChinese"}, {"chkEnglish", "chkEnglish"}, {"lblIndex_1", "lblIndex_1"},
        {"imgAudio", "imgAudio"},     {"lblSection_1", "lblSection_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        auto* control = window->findChild<QWidget*>(c.control);
        ASSERT_NE(control, nullptr);
        for (int i = 0; i < 100 && QApplication::focusWidget() != control; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), control);
        QTest::keyClick(control, Qt::Key_Space);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QWidget* after = QApplication::focusWidget();
        EXPECT_EQ(after->objectName(), c.focusAfter);
        // A click, on it or (a section shown is off) where the focus went.
        picture->setFocus();
        QTest::mouseClick(control->isEnabled() ? control : after, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), picture);
    }
}

}  // namespace
}  // namespace ws::test
