// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The widget-side platform services: message boxes, modal showing, opening a web address.

#include "platform/services.h"

namespace ws {

class QtPrompter : public Prompter {
public:
    PromptAnswer Ask(const QString& text, const QString& title, PromptButtons buttons,
                     PromptIcon icon) override;
};

class QtModalShower : public ModalShower {
public:
    void ShowModal(QDialog* dialog) override;
};

// Opens web addresses only: the address comes from the content pack's settings, and the
// desktop's "open" action would also start programs or open local files.
class DesktopUrlOpener : public UrlOpener {
public:
    void ShellOpen(const QString& target) override;
    static bool IsWebAddress(const QString& target);
};

}  // namespace ws
