// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/soundwait.h"

#include "shell/signalcloser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>
#include <QWidget>

#include <algorithm>

namespace ws {

// Waits out a sound in one of two ways: a short one is a single sleep, a long one alternates event
// processing with sleeps of at most 5 ms until the time is up or Closing turns true. During a long
// wait this object filters the application's events: it swallows input and turns a window's close
// request into closeAsked_, which ends the loop.
SoundWait::SoundWait(QObject* parent) : QObject(parent) {}

bool SoundWait::Closing() const { return closeAsked_ || SignalCloser::Received(); }

void SoundWait::Wait(uint32_t ms, bool longSound) {
    if (!longSound) {
        QThread::msleep(ms);
        return;
    }
    // Painting and the window system's own events run; the program's timers, its socket
    // notifiers and the user's input do not, so no handler runs inside the one playing.
    qApp->installEventFilter(this);
    QElapsedTimer clock;
    clock.start();
    while (!Closing()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
        const qint64 left = qint64(ms) - clock.elapsed();
        if (left <= 0 || Closing()) break;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 5)));
    }
    qApp->removeEventFilter(this);
}

bool SoundWait::eventFilter(QObject* watched, QEvent* event) {
    if (event->isInputEvent()) return true;
    auto* window = qobject_cast<QWindow*>(watched);
    // Only a close from the window system is held back; one made by the program passes.
    if (event->type() != QEvent::Close || !event->spontaneous() || !window) return false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() != window) continue;
        closeAsked_ = true;
        QMetaObject::invokeMethod(
            widget,
            [this, target = QPointer<QWidget>(widget)] {
                // Cleared first, so a later long sound is waited for even if the widget refuses to
                // close.
                closeAsked_ = false;
                if (target) target->close();
            },
            Qt::QueuedConnection);
        return true;
    }
    return false;
}

}  // namespace ws
