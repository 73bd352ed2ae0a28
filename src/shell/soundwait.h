// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's side of a word sound. A short one holds the window as a sleep would (what is
// pressed meanwhile is acted on afterwards, as it always was). During a long one (only a pack
// made by hand has one) the window is kept painted, its input is not acted on, and a close
// request ends the sound and is carried out afterwards. A signal ends any sound at once.

#include "store/sdlaudiooutput.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

namespace ws {

class SoundWait : public QObject, public PlaybackWait {
    Q_OBJECT
public:
    explicit SoundWait(QObject* parent = nullptr);

    bool Closing() const override;
    void Wait(uint32_t ms, bool longSound) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A close asked for during a long sound, carried out once the sound has ended.
    bool closeAsked_ = false;
};

}  // namespace ws
