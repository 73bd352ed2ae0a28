// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's help window as the games see it: a fresh FormHelp for every showing, with the
// help file read again, shown modally and destroyed when it has been closed.

#include "games/helpwindow.h"

class QWidget;

namespace ws {

class AppFolder;
class ModalShower;

class PpkHelp : public HelpWindow {
public:
    PpkHelp(const AppFolder& folder, ModalShower& modal, QWidget* parentWindow);

    void ShowPPKHelp() override;

private:
    const AppFolder& folder_;
    ModalShower& modal_;
    QWidget* parentWindow_;
};

}  // namespace ws
