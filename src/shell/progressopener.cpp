// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/progressopener.h"

#include "platform/services.h"
#include "progress/progressrecorder.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace ws {

const QString& ProgressOpener::kUnavailableText() {
    static const QString text =
        QStringLiteral("成绩记录无法打开，这次的成绩将不会被保存。");
    return text;
}

ProgressOpener::ProgressOpener(QWidget* window, ProgressRecorder& recorder, Prompter& prompter)
    : QObject(window), recorder_(recorder) {
    recorder_.onUnavailable = [&prompter] {
        prompter.Ask(kUnavailableText(), QStringLiteral("蓝桔英语"), PromptButtons::Ok,
                     PromptIcon::Information);
    };
    window->installEventFilter(this);
}

bool ProgressOpener::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && !posted_) {
        posted_ = true;
        watched->removeEventFilter(this);
        // After the paint has reached the screen, not inside it.
        QTimer::singleShot(0, this, [this] { recorder_.Open(); });
    }
    return false;
}

}  // namespace ws
