// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ppkhelp.h"

#include "platform/services.h"
#include "shell/formhelp.h"

namespace ws {

// Hands each request for help to FormHelp with the folder, modal shower and parent window given at
// construction; the first two are held by reference and must outlive this object.
PpkHelp::PpkHelp(const AppFolder& folder, ModalShower& modal, QWidget* parentWindow)
    : folder_(folder), modal_(modal), parentWindow_(parentWindow) {}

void PpkHelp::ShowPPKHelp() {
    FormHelp::ShowHelpFile(folder_, modal_, parentWindow_, QLatin1String(FormHelp::kHelpFile));
}

}  // namespace ws
