// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A measuring aid for the start-up benchmark (WORDSTUDY_BENCH_FIRST_PAINT set): when the
// widget named `target` has been painted for the first time, prints "first-paint" and the
// resident memory in KiB to stdout and ends the program. Users never set it.

#include <QObject>
#include <QString>

namespace ws {

class FirstPaintProbe : public QObject {
    Q_OBJECT
public:
    static bool Requested();
    explicit FirstPaintProbe(QString target, QObject* parent = nullptr);
    static long ResidentKiB();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString target_;
    bool fired_ = false;
};

}  // namespace ws
