// SPDX-License-Identifier: GPL-3.0-or-later
// What the window's thread does while a word sound plays: none of the program's own handlers
// (timers, input) runs inside the one playing the sound; a long sound keeps the window
// painted and its input is not acted on, a short one holds everything for afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include "shell/soundwait.h"

namespace ws::test {
namespace {

class CountingWidget : public QWidget {
public:
    int paints = 0, keys = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

struct WaitCase {
    const char* name;
    bool longSound;
    bool paintedDuring;  // the window kept painted while the sound played
    bool keyAfter;       // a key pressed meanwhile acted on afterwards
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class SoundWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(SoundWaits, RunNoHandlerOfTheProgramInsideTheSound) {
    const WaitCase& c = GetParam();
    CountingWidget window;
    window.resize(200, 100);
    window.show();
    QApplication::processEvents();
    const int paintsBefore = window.paints;
    bool timerFired = false;
    QTimer::singleShot(1, &window, [&] { timerFired = true; });
    QApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
    window.update();

    SoundWait wait;
    wait.Wait(80, c.longSound);
    EXPECT_FALSE(timerFired);
    EXPECT_EQ(window.keys, 0);
    EXPECT_EQ(window.paints > paintsBefore, c.paintedDuring);
    EXPECT_FALSE(wait.Closing());

    for (int i = 0; i < 20 && !timerFired; ++i) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    EXPECT_TRUE(timerFired) << "the program's timers go on after the sound";
    EXPECT_EQ(window.keys, c.keyAfter ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Shell, SoundWaits,
                         ::testing::Values(WaitCase{"ShortSoundHoldsEverythingForLater", false, false, true},
                                           WaitCase{"LongSoundPaintsAndTakesNoInput", true, true, false}),
                         [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ws::test
