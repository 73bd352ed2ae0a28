// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/progressopener.h"

#include "platform/services.h"
#include "progress/progressrecorder.h"
#include "shell/afterfirstpaint.h"

namespace ws {

const QString& ProgressOpener::kUnavailableText() {
    static const QString text =
        QStringLiteral("成绩记录无法打开，这次的成绩将不会被保存。");
    return text;
}

ProgressOpener::ProgressOpener(QWidget* window, ProgressRecorder& recorder, Prompter& prompter) {
    recorder.onUnavailable = [&prompter] {
        prompter.Ask(kUnavailableText(), QStringLiteral("蓝桔英语"), PromptButtons::Ok,
                     PromptIcon::Information);
    };
    new AfterFirstPaint(window, {[&recorder] { recorder.Open(); }});
}

}  // namespace ws
