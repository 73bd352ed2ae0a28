// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work the first paint need not wait for: once `watched` has been painted for the first
// time, each step runs in a turn of the event loop of its own, so input that came meanwhile
// is handled between two steps. While `busy` says so (a transition running) a step waits.

#include <QObject>

#include <functional>
#include <vector>

class QWidget;

namespace ws {

class AfterFirstPaint : public QObject {
    Q_OBJECT
public:
    AfterFirstPaint(QWidget* watched, std::vector<std::function<void()>> steps,
                    std::function<bool()> busy = {});
    // How often a step was put off for `busy`, for a test to wait on.
    int putOff() const { return putOff_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RunNext();

    std::vector<std::function<void()>> steps_;
    std::function<bool()> busy_;
    size_t next_ = 0;
    int putOff_ = 0;
};

}  // namespace ws
