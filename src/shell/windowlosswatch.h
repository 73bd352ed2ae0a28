// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Notices the main window's native window going away without a close request: a window
// manager's or a tool's forced destroy (XDestroyWindow from another client), or the native
// window destroyed inside the program. Without it the program would run on without a window,
// holding the content lock, and every later start would be refused as "already running".

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace ws {

class WindowLossWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // `lost` runs once, on the UI thread, from the event loop (never inside Qt's own handling
    // of the destroy), when `window` has lost its native window for good.
    WindowLossWatch(QWidget* window, std::function<void()> lost, QObject* parent = nullptr);
    ~WindowLossWatch() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CheckSoon(bool destroyedOutside);

    QPointer<QWidget> window_;
    std::function<void()> lost_;
    bool reported_ = false;
};

}  // namespace ws
