// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/firstpaintprobe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>

#include <cstdio>

namespace ws {

bool FirstPaintProbe::Requested() { return qEnvironmentVariableIsSet("WORDSTUDY_BENCH_FIRST_PAINT"); }

FirstPaintProbe::FirstPaintProbe(QString target, QObject* parent)
    : QObject(parent), target_(std::move(target)) {
    QCoreApplication::instance()->installEventFilter(this);
}

long FirstPaintProbe::ResidentKiB() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

bool FirstPaintProbe::eventFilter(QObject* watched, QEvent* event) {
    if (!fired_ && event->type() == QEvent::Paint && watched->objectName() == target_) {
        fired_ = true;
        // At the paint itself: anything queued behind it (the first word's sound) is not
        // part of the start-up.
        std::printf("first-paint %ld\n", ResidentKiB());
        std::fflush(stdout);
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    }
    return false;
}

}  // namespace ws
