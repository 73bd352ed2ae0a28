// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/widgetservices.h"

#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

TEST(DesktopUrlOpener, OpensOnlyWebAddresses) {
    struct Case {
        const char* target;
        bool web;
    };
    const Case cases[] = {
        {"https://qhedu.test/", true},
        {"http://example.org/a?b=c", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopUrlOpener::IsWebAddress(QString::fromUtf8(c.target)), c.web) << c.target;
}

// Modal windows open centred over the window they belong to, not over the screen. The
// place must be an explicit one: a window manager places a window as it likes unless the
// program moved it (Qt's own centring leaves it unmoved).
TEST(QtModalShower, OpensTheWindowCentredOverItsOwner) {
    QWidget owner;
    owner.setGeometry(100, 80, 700, 500);
    owner.show();
    QDialog dialog(&owner);
    dialog.setFixedSize(300, 200);
    QPoint centre;
    bool modal = false, placed = false;
    QTimer::singleShot(0, [&] {
        centre = dialog.geometry().center();
        modal = dialog.isModal();
        placed = dialog.testAttribute(Qt::WA_Moved);
        dialog.accept();
    });
    QtModalShower().ShowModal(&dialog);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(placed);
    EXPECT_LE((centre - owner.frameGeometry().center()).manhattanLength(), 4);
}

}  // namespace
}  // namespace ws::test
