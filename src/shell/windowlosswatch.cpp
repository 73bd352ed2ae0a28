// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/windowlosswatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#if __has_include(<xcb/xproto.h>)
#include <xcb/xproto.h>
#define WS_HAVE_XCB_HEADERS 1
#endif

namespace ws {

WindowLossWatch::WindowLossWatch(QWidget* window, std::function<void()> lost, QObject* parent)
    : QObject(parent), window_(window), lost_(std::move(lost)) {
    window->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowLossWatch::~WindowLossWatch() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool WindowLossWatch::eventFilter(QObject* watched, QEvent* event) {
    // The native window is gone from inside the program (QWidget::destroy): its id turns 0.
    if (watched == window_ && event->type() == QEvent::WinIdChange &&
        window_->internalWinId() == 0)
        CheckSoon(false);
    return QObject::eventFilter(watched, event);
}

bool WindowLossWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#ifdef WS_HAVE_XCB_HEADERS
    // Another client destroyed the window: Qt keeps the dead id and goes on as if shown.
    if (window_ && eventType == "xcb_generic_event_t") {
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
            static_cast<const xcb_destroy_notify_event_t*>(message)->window ==
                window_->internalWinId())
            CheckSoon(true);
    }
#else
    (void)eventType;
    (void)message;
#endif
    return false;
}

void WindowLossWatch::CheckSoon(bool destroyedOutside) {
    QTimer::singleShot(0, this, [this, destroyedOutside] {
        // A native window made again at once (a changed window flag recreates it) is no loss.
        if (reported_ || !window_ || (!destroyedOutside && window_->internalWinId() != 0)) return;
        reported_ = true;
        if (lost_) lost_();
    });
}

}  // namespace ws
