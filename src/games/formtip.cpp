// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/formtip.h"

#include "controls/clickablelabel.h"
#include "controls/colours.h"
#include "controls/designfont.h"
#include "controls/labels.h"
#include "controls/pngasset.h"
#include "controls/twips.h"
#include "platform/services.h"
#include "store/appfolder.h"
#include "store/mdu_mycrypto.h"
#include "store/moduledb2.h"
#include "store/moduleplaysound.h"
#include "store/trimspaces.h"
#include "store/wordpicture.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

namespace ws {

FormTip::FormTip(const QString& gameWord, const QString& gameWordChinese,
                 const AppFolder& folder, mdu_MyCrypto& crypto, ModulePlaySound& sound,
                 const Services& services, QWidget* parent)
    : QDialog(parent), folder_(folder), crypto_(crypto), sound_(sound) {
    setObjectName("FormTip");
    setWindowTitle(QStringLiteral("提示信息"));
    setFixedSize(TwipsRect(0, 0, 6000, 5685).size());
    SetBackColor(this, colours::kBack);

    imgWord_ = MakeLabel<ClickableLabel>(this, "imgWord", QString(), font(),
                                         TwipsRect(0, 0, 6000, 3750), QColor(),
                                         Qt::AlignLeft | Qt::AlignTop);
    imgWord_->setPixmap(PngPixmap(QStringLiteral(":/assets/tip_placeholder.png")));
    connect(imgWord_, &ClickableLabel::clicked, this, [this] { imgWord_Click(); });
    // Clicked only: Enter and Space belong to OK, which closes the window.
    imgWord_->setFocusPolicy(Qt::NoFocus);
    imgWord_->setAccessibleName(QStringLiteral("朗读"));

    lblChinese_ = MakeLabel<QLabel>(this, "lblChinese", QStringLiteral("Chinese"),
                                    DesignFont(QStringLiteral("宋体"), 18),
                                    TwipsRect(90, 3840, 5835, 360), colours::kMagenta);
    lblEnglish_ = MakeLabel<QLabel>(this, "lblEnglish", QString(),
                                    DesignFont(QStringLiteral("Verdana"), 27.75),
                                    TwipsRect(0, 4320, 6015, 675));

    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName("cmdOK");
    cmdOK_->setGeometry(TwipsRect(2400, 5040, 1335, 495));
    cmdOK_->setAccessibleName(QStringLiteral("确定"));
    cmdOK_->setEnabled(false);
    connect(cmdOK_, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    // Started when the window appears, so the reward stays up for 2 s after the word was
    // heard; it is never stopped, later ticks change nothing.
    timer1_ = services.timers->CreateTimer();
    timer1_->setInterval(kOkDelayMs);
    timer1_->onTick = [this] { Timer1_Timer(); };

    SetGameWord(gameWord, gameWordChinese);
    sound_.PlayWordSound(tipWord_);
}

FormTip::~FormTip() = default;

// Both texts are stored before LoadWordPic, which takes no arguments and reads them from the
// members. The trimmed word serves the picture lookup and the sound alike.
void FormTip::SetGameWord(const QString& vGameword, const QString& vChinese) {
    tipWord_ = TrimSpaces(vGameword);
    tipChinese_ = vChinese;
    LoadWordPic();
}

void FormTip::LoadWordPic() {
    QImage picture =
        WordPictureImage(ReadWordPicture(folder_, crypto_, tipWord_));
    // The default picture may still be stored scrambled; once plain it stays plain.
    if (picture.isNull())
        picture = WordPictureImage(
            ReadWordPicture(folder_, crypto_, QString::fromLatin1(ModuleDB2::kDefaultPicture)));
    if (picture.isNull())
        imgWord_->clear();  // the window's back colour shows through
    else
        imgWord_->setPixmap(QPixmap::fromImage(picture));

    lblChinese_->setText(tipChinese_);
}

void FormTip::SetEnglishCaption(const QString& english) { lblEnglish_->setText(english); }

void FormTip::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;  // restored from minimised, not a new showing
    // Repeated here because an earlier showing of the same window may have left OK enabled.
    cmdOK_->setEnabled(false);
    timer1_->setEnabled(true);
}

void FormTip::imgWord_Click() { sound_.PlayWordSound(tipWord_); }

// Enabled, OK is the default and holds the focus, so Enter and Space close the window.
void FormTip::Timer1_Timer() {
    if (cmdOK_->isEnabled()) return;
    cmdOK_->setEnabled(true);
    cmdOK_->setDefault(true);
    cmdOK_->setFocus(Qt::OtherFocusReason);
}

// accept() hides the dialog and sets its result to Accepted.
void FormTip::cmdOK_Click() { accept(); }

}  // namespace ws
