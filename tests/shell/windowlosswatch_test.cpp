// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's native window destroyed without a close request ends the program: the
// watch reports it once, from the event loop; a window that is only hidden, or whose native
// window is made again at once, is no loss.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "shell/windowlosswatch.h"

namespace ws::test {
namespace {

// The native window's own calls, open to the test.
class Window : public QWidget {
public:
    using QWidget::create;
    using QWidget::destroy;
};

TEST(WindowLossWatch, ANativeWindowDestroyedForGoodIsReportedOnceFromTheEventLoop) {
    Window window;
    window.show();
    ASSERT_NE(window.internalWinId(), 0u);
    int lost = 0;
    WindowLossWatch watch(&window, [&] { ++lost; });

    window.destroy();
    EXPECT_EQ(lost, 0);  // not inside the destroy itself
    QApplication::processEvents();
    EXPECT_EQ(lost, 1);
    window.create();
    window.destroy();
    QApplication::processEvents();
    EXPECT_EQ(lost, 1);
}

TEST(WindowLossWatch, HidingOrRemakingTheNativeWindowIsNoLoss) {
    Window window;
    window.show();
    int lost = 0;
    WindowLossWatch watch(&window, [&] { ++lost; });
    window.hide();
    window.show();
    QApplication::processEvents();
    // A changed window flag destroys the native window and makes a new one.
    window.destroy();
    window.create();
    QApplication::processEvents();
    EXPECT_EQ(lost, 0);
}

}  // namespace
}  // namespace ws::test
