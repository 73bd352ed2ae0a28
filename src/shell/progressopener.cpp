// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/progressopener.h"

#include "platform/services.h"
#include "progress/progressrecorder.h"
#include "shell/afterfirstpaint.h"

namespace ws {

ProgressOpener::ProgressOpener(QWidget* window, ProgressRecorder& recorder, Prompter& prompter) {
    recorder.onUnavailable = [&prompter, &recorder] {
        prompter.Ask(recorder.UnavailableText(), QStringLiteral("蓝桔英语"), PromptButtons::Ok,
                     PromptIcon::Information);
    };
    new AfterFirstPaint(window, {[&recorder] { recorder.Open(); }});
}

}  // namespace ws
