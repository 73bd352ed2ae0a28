#include "shell/ppkhelp.h"

#include "platform/services.h"
#include "shell/formhelp.h"

#include <QPointer>

namespace ws {

PpkHelp::PpkHelp(const AppFolder& folder, ModalShower& modal, QWidget* parentWindow)
    : folder_(folder), modal_(modal), parentWindow_(parentWindow) {}

void PpkHelp::ShowPPKHelp() {
    QPointer<FormHelp> form = new FormHelp(folder_, parentWindow_);
    form->Load_PPKHelp();
    modal_.ShowModal(form);
    // Null when the parent window went away while the help was open, taking it along.
    delete form.data();
}

}  // namespace ws
