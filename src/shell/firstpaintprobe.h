// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A measuring aid for the start-up benchmark (WORDSTUDY_BENCH_FIRST_PAINT set): when the
// widget named `target` has been painted for the first time and that frame has reached the
// X server, prints "first-paint", the resident memory in KiB and the CPU time in µs of the
// window's thread and of all others to stdout (each other thread's name and time to stderr)
// and ends the program. Users never set it. Needs Qt alone, so the bare window yardstick builds it too.

#include <QObject>
#include <QString>
#include <QStringList>

namespace ws {

class FirstPaintProbe : public QObject {
    Q_OBJECT
public:
    static bool Requested();
    explicit FirstPaintProbe(QString target, QObject* parent = nullptr);
    static long ResidentKiB();
    struct ThreadTimes {
        long mainUs = 0;
        long otherUs = 0;
        QStringList others;
    };
    static ThreadTimes CpuOfThreads();
    // Returns once the X server has carried out everything sent before (at once elsewhere).
    static void WaitForTheDisplay();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    QString target_;
    bool fired_ = false;
};

}  // namespace ws
