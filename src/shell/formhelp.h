// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help window: a help text in a read-only rich-text box and a button that closes it.
// It is used once: PpkHelp makes a fresh one for every showing.

#include <QDialog>

class QPushButton;
class QTextBrowser;

namespace ws {

class AppFolder;
class ModalShower;

class FormHelp : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kHelpFile = "ppkhelp.txt";
    // The program's own help, beside the game's in the application pictures folder.
    static constexpr const char* kStudyHelpFile = "studyhelp.txt";

    explicit FormHelp(const AppFolder& folder, QWidget* parent = nullptr);

    // Reads the game's help text from the application pictures folder, as it is now.
    void Load_PPKHelp();
    // Reads another help text of that folder the same way.
    void LoadHelpFile(const QString& fileName);

    // A fresh window with `fileName` read, shown modally and destroyed when it has closed.
    static void ShowHelpFile(const AppFolder& folder, ModalShower& modal, QWidget* parent,
                             const QString& fileName);

    QTextBrowser* txtHelp = nullptr;
    QPushButton* cmdOK = nullptr;

private:
    void cmdOK_Click();

    const AppFolder& folder_;
};

}  // namespace ws
