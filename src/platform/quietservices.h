// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Prompts answered "OK" without showing anything and waits that return at once, for the
// store opened where nobody is there to answer: packs read or written beside the one the
// program shows, and the packer's commands.

#include "platform/services.h"

namespace ws {

class QuietServices : public Prompter, public Sleeper {
public:
    PromptAnswer Ask(const QString&, const QString&, PromptButtons, PromptIcon) override {
        return PromptAnswer::Ok;
    }
    void Sleep(int) override {}
};

}  // namespace ws
