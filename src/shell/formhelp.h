#pragma once
// The help window: a help text in a read-only rich-text box and a button that closes it.
// It is used once: PpkHelp makes a fresh one for every showing.

#include <QDialog>

class QPushButton;
class QTextBrowser;

namespace ws {

class AppFolder;

class FormHelp : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kHelpFile = "ppkhelp.txt";

    explicit FormHelp(const AppFolder& folder, QWidget* parent = nullptr);

    // Reads the game's help text from the application pictures folder, as it is now.
    void Load_PPKHelp();

    QTextBrowser* txtHelp = nullptr;
    QPushButton* cmdOK = nullptr;

private:
    void cmdOK_Click();

    const AppFolder& folder_;
};

}  // namespace ws
