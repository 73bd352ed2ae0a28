// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/formhelp.h"

#include "controls/pngasset.h"
#include "controls/twips.h"
#include "platform/services.h"
#include "shell/rtfreader.h"
#include "store/appfolder.h"

#include <QFile>
#include <QIcon>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>

namespace ws {

namespace {

// Shown for both failures in LoadHelpFile, so a file that can't be opened and one that breaks off
// while being read look alike. The terminating zero marks the end for fromUtf16.
const char16_t kMissingHelp[] = u"没有找到帮助文件。";

}  // namespace

// Builds the window only; the text comes from a later LoadHelpFile call. `folder_` is kept as a
// reference, so the AppFolder must outlive the dialog.
FormHelp::FormHelp(const AppFolder& folder, QWidget* parent) : QDialog(parent), folder_(folder) {
    setObjectName("FormHelp");
    setWindowTitle(QStringLiteral("帮助"));
    setWindowIcon(PngIcon(QStringLiteral(":/assets/app_icon.png")));
    setFixedSize(TwipsRect(0, 0, 8175, 7305).size());

    txtHelp = new QTextBrowser(this);
    txtHelp->setObjectName("txtHelp");
    txtHelp->setAccessibleName(QStringLiteral("帮助"));
    txtHelp->setGeometry(TwipsRect(0, 0, 8175, 6495));
    txtHelp->setReadOnly(true);
    // The help text is shown, never navigated.
    txtHelp->setOpenLinks(false);

    cmdOK = new QPushButton(QStringLiteral("知道啦"), this);
    cmdOK->setObjectName("cmdOK");
    // Starts 225 twips below the text box (6495 to 6720) and ends at 7095, inside the window's
    // 7305.
    cmdOK->setGeometry(TwipsRect(1680, 6720, 5055, 375));
    connect(cmdOK, &QPushButton::clicked, this, &FormHelp::cmdOK_Click);
}

void FormHelp::Load_PPKHelp() { LoadHelpFile(QLatin1String(kHelpFile)); }

void FormHelp::ShowHelpFile(const AppFolder& folder, ModalShower& modal, QWidget* parent,
                            const QString& fileName) {
    QPointer<FormHelp> form = new FormHelp(folder, parent);
    // Loaded before ShowModal, which returns only once the help has closed.
    form->LoadHelpFile(fileName);
    modal.ShowModal(form);
    // Null when the parent window went away while the help was open, taking it along.
    delete form.data();
}

void FormHelp::LoadHelpFile(const QString& fileName) {
    QFile file(folder_.Path(QStringLiteral("\\AppPics\\") + fileName));
    if (!file.open(QIODevice::ReadOnly)) {
        txtHelp->setPlainText(QString::fromUtf16(kMissingHelp));
        return;
    }
    const QByteArray data = file.readAll();
    // readAll returns whatever it got before an error, so only error() tells a truncated text from
    // a whole one.
    if (file.error() != QFileDevice::NoError) {
        txtHelp->setPlainText(QString::fromUtf16(kMissingHelp));
        return;
    }
    RtfReader::Load(data, *txtHelp->document());
    // The text was built behind the box's back; the reader starts at its top.
    txtHelp->moveCursor(QTextCursor::Start);
}

// close() hides the dialog and ends its modal run; ShowHelpFile then deletes it.
void FormHelp::cmdOK_Click() { close(); }

}  // namespace ws
