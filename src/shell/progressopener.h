// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens the progress store once the main window has been painted for the first time, so
// the store costs start-up nothing; when it cannot be used the child is told once, with
// the cause and where the file is.

#include <QString>

#include <functional>

class QWidget;

namespace ws {

class ProgressRecorder;
class Prompter;

class ProgressOpener {
public:
    // `recorder` and `prompter` outlive `window`.
    // `opened` runs in the turn after the store was opened (who is learning is asked there).
    ProgressOpener(QWidget* window, ProgressRecorder& recorder, Prompter& prompter,
                   std::function<void()> opened = {});
};

}  // namespace ws
