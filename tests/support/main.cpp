// SPDX-License-Identifier: GPL-3.0-or-later
// Test entry point: a QApplication on the offscreen platform, so widget tests can run
// without a display, and Qt's test-mode user folders. The build's small copies of the Chinese
// faces are registered as the program registers them, so the tests see the program's fonts.
#include "controls/subsetfaces.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ws::SubsetFaces::Register(WS_BINARY_DIR "/app/fonts");
    QApplication app(argc, argv);
    // The user's data folder (the progress store lives there) is never the real one in a test.
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
