// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace ws::test {
namespace {

// Each row centres `size` over `owner` and then keeps the result on the 1280 by 1024 screen. For
// "inside", x is 100 + (800 - 400) / 2 = 300 and y is 100 + (600 - 200) / 2 = 300.
TEST(CentredPosition, CentresOverTheOwnerAndStaysOnTheScreen) {
    struct Case {
        const char* name;
        QRect owner;
        QSize size;
        QPoint at;
    };
    const QRect screen(0, 0, 1280, 1024);
    // Centring alone would give x = 1200 in the second row, so the box is pulled back to 1280 -
    // 400 = 880. In the third, y = -300 becomes 0. A box larger than the screen keeps its top left
    // corner visible.
    const Case cases[] = {
        {"inside", QRect(100, 100, 800, 600), QSize(400, 200), QPoint(300, 300)},
        {"owner past the right edge", QRect(1000, 100, 800, 600), QSize(400, 200), QPoint(880, 300)},
        {"owner above the top", QRect(100, -500, 800, 600), QSize(400, 200), QPoint(300, 0)},
        {"larger than the screen", QRect(0, 0, 800, 600), QSize(2000, 2000), QPoint(0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CentredPosition(c.owner, c.size, screen), c.at) << c.name;
    // A null screen rectangle means no limits apply: 10 + (100 - 50) / 2 = 35.
    EXPECT_EQ(CentredPosition(QRect(10, 10, 100, 100), QSize(50, 50), QRect()), QPoint(35, 35));
}

// Runs `inspect` on the box once it is open, then answers it with its first button.
void WhenBoxOpens(const std::function<void(QMessageBox*)>& inspect) {
    // The box blocks its caller, so this must be queued before the box opens; the timer then fires
    // inside the box's own event loop. `inspect` is captured by copy because the caller's
    // temporary is gone by then.
    QTimer::singleShot(0, [inspect] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        inspect(box);
        box->buttons().front()->click();
    });
}

class DialogsTest : public ::testing::Test {
protected:
    // `main` has to be registered before a test opens a box, and its fixed geometry is what the
    // centring checks measure against.
    DialogsTest() {
        main.setWindowTitle("main");
        main.setGeometry(200, 150, 600, 400);
        main.show();
        SetMainWindow(&main);
    }
    // This body runs before `main` is destroyed, so the registered pointer never outlives its
    // window.
    ~DialogsTest() override { SetMainWindow(nullptr); }
    QWidget main;
};

TEST_F(DialogsTest, BoxBelongsToTheMainWindowAndOpensCentredOverIt) {
    QWidget* parent = nullptr;
    QPoint centre;
    QString buttonText;
    WhenBoxOpens([&](QMessageBox* box) {
        parent = box->parentWidget();
        centre = box->geometry().center();
        buttonText = box->buttons().front()->text();
    });
    // Returns only after the queued callback has clicked, so the locals it fills by reference are
    // set before the checks below.
    EXPECT_EQ(ShowMessageBox("text", "title", PromptButtons::Ok, PromptIcon::Warning),
              PromptAnswer::Ok);
    EXPECT_EQ(parent, &main);
    EXPECT_EQ(buttonText, QStringLiteral("确定"));
    // The box's geometry leaves out its window frame while the main window's includes it, hence a
    // tolerance of 4 pixels in x and y together.
    EXPECT_LE((centre - main.frameGeometry().center()).manhattanLength(), 4);
}

TEST_F(DialogsTest, BoxOverAnOpenModalWindowBelongsToIt) {
    QDialog dialog(&main);
    dialog.setFixedSize(300, 200);
    KeepCentredOverOwner(&dialog);
    QWidget* parent = nullptr;
    QPoint dialogCentre;
    // Starts as an answer the test does not expect, so a callback that never ran cannot pass.
    PromptAnswer answer = PromptAnswer::Cancel;
    // Runs inside dialog.exec(), which makes the dialog the active modal window when the box
    // opens. The accept() at the end is what lets exec() return.
    QTimer::singleShot(0, [&] {
        dialogCentre = dialog.geometry().center();
        WhenBoxOpens([&](QMessageBox* box) { parent = box->parentWidget(); });
        answer = ShowMessageBox("sure?", "title", PromptButtons::YesNo, PromptIcon::Question);
        dialog.accept();
    });
    dialog.exec();
    EXPECT_EQ(parent, &dialog);
    EXPECT_EQ(answer, PromptAnswer::Yes);
    EXPECT_LE((dialogCentre - main.frameGeometry().center()).manhattanLength(), 4);
}

// Enter takes the default button and Escape the escape one: for a question about a step that
// cannot be undone both keep what it would remove.
TEST_F(DialogsTest, EnterAndEscapeOnAQuestion) {
    struct Case {
        const char* name;
        PromptButtons buttons;
        Qt::Key key;
        PromptAnswer answer;
        // The caption of the default button whichever key is sent: the last row answers Cancel
        // with Escape while its default is still "确定".
        const char* defaultCaption;
    };
    const Case cases[] = {
        {"yes/no, Enter", PromptButtons::YesNo, Qt::Key_Return, PromptAnswer::Yes, "是"},
        {"cannot be undone, Enter", PromptButtons::YesNoKeep, Qt::Key_Return, PromptAnswer::No, "否"},
        {"cannot be undone, Escape", PromptButtons::YesNoKeep, Qt::Key_Escape, PromptAnswer::No, "否"},
        {"ok/cancel, Escape", PromptButtons::OkCancel, Qt::Key_Escape, PromptAnswer::Cancel, "确定"},
    };
    for (const Case& c : cases) {
        QString defaultCaption;
        // WhenBoxOpens is not used here because it answers with a click, and the key must do that.
        // Capturing by reference is sound since ShowMessageBox blocks within this same round of
        // the loop.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            if (box->defaultButton()) defaultCaption = box->defaultButton()->text();
            // The box's event loop cannot return before this callback does, so `box` can still be
            // asked below whether the key closed it.
            QTest::keyClick(box, c.key);
            // A box a key did not close would hang the test: close it with its last button.
            if (box->isVisible()) box->buttons().back()->click();
        });
        EXPECT_EQ(ShowMessageBox("sure?", "title", c.buttons, PromptIcon::Question), c.answer) << c.name;
        EXPECT_EQ(defaultCaption, QString::fromUtf8(c.defaultCaption)) << c.name;
    }
}

}  // namespace
}  // namespace ws::test
