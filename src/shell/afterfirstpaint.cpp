// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/afterfirstpaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace ws {

namespace {
// A step put off by a transition looks again after a few frames, not at every turn: the
// transition's own waits would otherwise never sleep.
constexpr int kBusyRetryMs = 50;
}  // namespace

AfterFirstPaint::AfterFirstPaint(QWidget* watched, std::vector<std::function<void()>> steps,
                                 std::function<bool()> busy)
    : QObject(watched), steps_(std::move(steps)), busy_(std::move(busy)) {
    watched->installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // After the paint has reached the screen, not inside it.
        QTimer::singleShot(0, this, [this] { RunNext(); });
    }
    return false;
}

void AfterFirstPaint::RunNext() {
    if (next_ >= steps_.size()) return;
    if (busy_ && busy_()) {
        ++putOff_;
        QTimer::singleShot(kBusyRetryMs, this, [this] { RunNext(); });
        return;
    }
    steps_[next_++]();
    QTimer::singleShot(0, this, [this] { RunNext(); });
}

}  // namespace ws
