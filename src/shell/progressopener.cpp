// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/progressopener.h"

#include "platform/services.h"
#include "progress/progressrecorder.h"
#include "shell/afterfirstpaint.h"

namespace ws {

// Ties the recorder's failure notice to a message box, then queues the opening of the store and
// the optional follow-up as steps for after the first paint.
ProgressOpener::ProgressOpener(QWidget* window, ProgressRecorder& recorder, Prompter& prompter,
                               std::function<void()> opened) {
    recorder.onUnavailable = [&prompter, &recorder] {
        prompter.Ask(recorder.UnavailableText(), QStringLiteral("蓝桔英语"), PromptButtons::Ok,
                     PromptIcon::Information);
    };
    // Queued after the handler above is set, so a failure while opening finds it in place. The
    // steps capture the recorder, not this object, which may be gone by then.
    std::vector<std::function<void()>> steps{[&recorder] { recorder.Open(); }};
    if (opened) steps.push_back(std::move(opened));
    new AfterFirstPaint(window, std::move(steps));
}

}  // namespace ws
