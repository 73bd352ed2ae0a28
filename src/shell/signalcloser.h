// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns SIGTERM, SIGINT and SIGHUP (logout, shutdown, Ctrl+C) into the close box's path: the
// signal only writes a byte to a pipe; the UI thread reads it and closes the windows.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace ws {

class SignalCloser : public QObject {
    Q_OBJECT
public:
    // `close` runs on the UI thread, once per signal received.
    explicit SignalCloser(std::function<void()> close, QObject* parent = nullptr);
    ~SignalCloser() override;

    // True from the first signal on; safe to ask while the UI thread is busy (a sound polls it).
    static bool Received();

private:
    void Drain();

    std::function<void()> close_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace ws
