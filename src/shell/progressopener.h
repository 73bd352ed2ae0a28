// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens the progress store once the main window has been painted for the first time, so
// the store costs start-up nothing; when it cannot be used the child is told once, with
// the cause and where the file is.

#include <QString>

class QWidget;

namespace ws {

class ProgressRecorder;
class Prompter;

class ProgressOpener {
public:
    // `recorder` and `prompter` outlive `window`.
    ProgressOpener(QWidget* window, ProgressRecorder& recorder, Prompter& prompter);
};

}  // namespace ws
