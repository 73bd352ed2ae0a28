// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens the progress store once the main window has been painted for the first time, so
// the store costs start-up nothing; when it cannot be used the child is told once.

#include <QObject>

namespace ws {

class ProgressRecorder;
class Prompter;

class ProgressOpener : public QObject {
    Q_OBJECT
public:
    static const QString& kUnavailableText();

    ProgressOpener(QWidget* window, ProgressRecorder& recorder, Prompter& prompter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ProgressRecorder& recorder_;
    bool posted_ = false;
};

}  // namespace ws
