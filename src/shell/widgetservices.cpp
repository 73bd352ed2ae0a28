// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/widgetservices.h"

#include "controls/dialogs.h"

#include <QDesktopServices>
#include <QDialog>
#include <QUrl>

namespace ws {

// Implements the program's service interfaces with Qt: questions go to ShowMessageBox, dialogs run
// modally, and an address reaches the desktop only once IsWebAddress accepts it.
PromptAnswer QtPrompter::Ask(const QString& text, const QString& title, PromptButtons buttons,
                             PromptIcon icon) {
    return ShowMessageBox(text, title, buttons, icon);
}

void QtModalShower::ShowModal(QDialog* dialog) {
    dialog->setWindowModality(Qt::ApplicationModal);
    // Must come before exec, which returns only when the dialog has closed.
    KeepCentredOverOwner(dialog);
    dialog->exec();
}

bool DesktopUrlOpener::IsWebAddress(const QString& target) {
    const QUrl url(target, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

void DesktopUrlOpener::ShellOpen(const QString& target) {
    if (IsWebAddress(target)) QDesktopServices::openUrl(QUrl(target, QUrl::StrictMode));
}

}  // namespace ws
