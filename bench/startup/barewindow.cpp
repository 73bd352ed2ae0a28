// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up: a bare Qt Widgets window with one label, reporting its first
// paint the way the program does under WORDSTUDY_BENCH_FIRST_PAINT.
#include "shell/firstpaintprobe.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label("bare");
    label.setObjectName("Picture1");
    label.resize(823, 532);
    ws::FirstPaintProbe probe("Picture1");
    label.show();
    return app.exec();
}
