#include "shell/widgetservices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace ws {

PromptAnswer QtPrompter::Ask(const QString& text, const QString& title, PromptButtons buttons,
                             PromptIcon icon) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case PromptIcon::Information: box.setIcon(QMessageBox::Information); break;
    case PromptIcon::Question: box.setIcon(QMessageBox::Question); break;
    case PromptIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case PromptIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case PromptIcon::None: break;
    }
    // Chinese captions, as the message boxes of the system this program comes from show them.
    QPushButton* first = nullptr;
    switch (buttons) {
    case PromptButtons::Ok:
        first = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        break;
    case PromptButtons::OkCancel:
        first = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        box.setEscapeButton(box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole));
        break;
    case PromptButtons::YesNo:
        first = box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("否"), QMessageBox::NoRole);
        break;
    }
    box.setDefaultButton(first);
    box.exec();
    const bool firstChosen = box.clickedButton() == first;
    switch (buttons) {
    case PromptButtons::Ok: return PromptAnswer::Ok;
    case PromptButtons::OkCancel: return firstChosen ? PromptAnswer::Ok : PromptAnswer::Cancel;
    case PromptButtons::YesNo: return firstChosen ? PromptAnswer::Yes : PromptAnswer::No;
    }
    return PromptAnswer::Cancel;
}

void QtModalShower::ShowModal(QDialog* dialog) {
    dialog->setWindowModality(Qt::ApplicationModal);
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
