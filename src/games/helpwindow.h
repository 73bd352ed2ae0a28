// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace ws {

// Opens the game's help text modally and returns when it has been closed. The shell
// provides it (FormHelp), so the games do not depend on the shell.
class HelpWindow {
public:
    virtual ~HelpWindow() = default;
    virtual void ShowPPKHelp() = 0;
};

}  // namespace ws
