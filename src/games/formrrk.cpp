// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/formrrk.h"

#include "controls/clickablelabel.h"
#include "controls/designfont.h"
#include "controls/labels.h"
#include "controls/twips.h"
#include "platform/services.h"
#include "store/appfolder.h"
#include "store/moduledb2.h"
#include "store/moduleplaysound.h"
#include "store/trimspaces.h"

#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace ws {

namespace {

// Asks for the meaning of an English word and judges the click. QuizDraw supplies the word and the
// choices as indexes into GameWords; MakeQuestion keeps them in testIndex_ and choiceIndex_ and
// fills the widgets from them, and optAns_Click later judges by these indexes, not by the
// captions. An answer disables the option group, and cmdNext_Click draws another word and enables
// it again. A question can be prepared before the window is shown; otherwise showEvent prepares
// one.
QFont SongTi12() { return DesignFont(QStringLiteral("宋体"), 12); }

// Option captions show the meaning as stored, not as a keyboard mnemonic.
QString Literal(QString text) { return text.replace('&', QStringLiteral("&&")); }

}  // namespace

FormRRK::FormRRK(ModuleDB2& db, ModulePlaySound& sound, const AppFolder& folder,
                 const Services& services, QWidget* parent)
    : QDialog(parent), db_(db), sound_(sound), folder_(folder), draw_(*services.random) {
    setObjectName("FormRRK");
    setWindowTitle(QStringLiteral("认认看"));
    setFixedSize(TwipsRect(0, 0, 8505, 5775).size());

    lblTestWord_ = MakeLabel<QLabel>(this, "lblTestWord", QStringLiteral("Label1"),
                                     DesignFont(QStringLiteral("Verdana"), 15.75),
                                     TwipsRect(480, 240, 6615, 495));

    imgSound_ = MakeLoudspeaker(this, "imgSound", TwipsRect(7320, 240, 480, 480));
    connect(imgSound_, &ClickableLabel::clicked, this, [this] { imgSound_Click(); });

    Frame1_ = new QGroupBox(this);
    Frame1_->setObjectName("Frame1");
    Frame1_->setGeometry(TwipsRect(480, 960, 7455, 3255));
    // Tops in twips. The last two options share the row at 2760: "don't know" at the left and the
    // hidden choice beside it at 3960.
    const int tops[kOptions] = {480, 1050, 1620, 2190, 2760, 2760};
    for (int i = 0; i < kOptions; ++i) {
        const QString caption = i < QuizDraw::kPlaces ? QStringLiteral("Option1")
                                                      : QStringLiteral("不知道答案");
        auto* opt = new QRadioButton(caption, Frame1_);
        opt->setObjectName(QStringLiteral("optAns_%1").arg(i));
        opt->setFont(SongTi12());
        opt->setGeometry(i == kHiddenOption ? TwipsRect(3960, tops[i], 1815, 255)
                                            : TwipsRect(240, tops[i], 6735, 255));
        // Clicked, not toggled: selecting the hidden choice from code must run nothing.
        connect(opt, &QRadioButton::clicked, this, [this, i] { optAns_Click(i); });
        optAns_[i] = opt;
    }
    // Radio buttons under one parent exclude each other, and Qt does not let the checked one be
    // unchecked directly. Checking this invisible member is how cmdNext_Click leaves no visible
    // choice marked.
    optAns_[kHiddenOption]->hide();

    lblAns_ = MakeLabel<QLabel>(this, "lblAns", QStringLiteral("正确答案："), SongTi12(),
                                TwipsRect(480, 4440, 7455, 255));

    imgResult_ = new QLabel(this);
    imgResult_->setObjectName("imgResult");
    imgResult_->setGeometry(TwipsRect(480, 4800, 975, 855));
    imgResult_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdNext_ = new QPushButton(QStringLiteral("OK"), this);
    cmdNext_->setObjectName("cmdNext");
    cmdNext_->setAccessibleName(QStringLiteral("确定"));
    cmdNext_->setGeometry(TwipsRect(3600, 5040, 1335, 495));
    cmdNext_->setAutoDefault(false);  // Enter on a choice must not skip the question
    connect(cmdNext_, &QPushButton::clicked, this, [this] { cmdNext_Click(); });

    // Form_Load
    imgResult_->hide();
}

FormRRK::~FormRRK() = default;

int16_t FormRRK::GetTestWord() { return draw_.PickUnfamiliar(db_.GameWords); }

bool FormRRK::SetTestWord(int16_t wordIndex) {
    // MakeQuestion indexes GameWords without a check, so the range is tested here. With 10 words,
    // 0 to 9 pass, while -1 or 10 leaves the present question standing.
    if (wordIndex >= 0 && wordIndex < db_.GameWordCount()) MakeQuestion(wordIndex);
    return false;
}

bool FormRRK::GetAnsWord() {
    const int16_t next = GetTestWord();
    // Returning before MakeQuestion keeps the old word, choices and captions in step with each
    // other.
    if (next == -1) return true;
    MakeQuestion(next);
    return false;
}

void FormRRK::MakeQuestion(int16_t wordIndex) {
    testIndex_ = wordIndex;
    // Slot i belongs to button i and holds a GameWords index or kEmpty, so a click can be judged
    // from the button number alone.
    choiceIndex_ = draw_.DrawChoices(db_.GameWords, testIndex_);
    lblTestWord_->setText(db_.GameWords[testIndex_].English);
    for (int i = 0; i < QuizDraw::kPlaces; ++i) {
        const bool empty = choiceIndex_[i] == QuizDraw::kEmpty;
        optAns_[i]->setText(empty ? QString() : Literal(ChineseAt(choiceIndex_[i])));
        // With only two usable choices the other two buttons disappear. The state is set both
        // ways, so a later question with more choices brings them back.
        optAns_[i]->setHidden(empty);
    }
    prepared_ = true;
}

QString FormRRK::ChineseAt(int index) const {
    // testIndex_ starts at 0, which an empty list does not contain; the check yields a blank text
    // instead of an access out of range.
    if (index < 0 || index >= db_.GameWordCount()) return {};
    return db_.GameWords[index].Chinese;
}

void FormRRK::showEvent(QShowEvent* event) {
    // Never ask "Label1": a window shown unprepared asks about an unfamiliar word.
    if (!event->spontaneous() && !prepared_) GetAnsWord();
    QDialog::showEvent(event);
}

void FormRRK::cmdNext_Click() {
    GetAnsWord();
    optAns_[kHiddenOption]->setChecked(true);
    Frame1_->setEnabled(true);
}

void FormRRK::optAns_Click(int index) {
    if (index == kHiddenOption) return;
    // Blocks a second answer to the same question until cmdNext_Click enables the group.
    Frame1_->setEnabled(false);
    lblAns_->setText(QStringLiteral("正确答案是： ") + ChineseAt(testIndex_));
    if (index == kDontKnow) {
        ShowResult(false);
    } else if (index >= 0 && index < QuizDraw::kPlaces &&
               QuizDraw::Answers(db_.GameWords, choiceIndex_[index], testIndex_)) {
        ShowResult(true);
    } else {
        // Only a wrong meaning speaks the word; "don't know" has already been handled above,
        // without sound.
        sound_.PlayWordSound(TrimSpaces(lblTestWord_->text()));
        ShowResult(false);
    }
}

void FormRRK::imgSound_Click() { sound_.PlayWordSound(TrimSpaces(lblTestWord_->text())); }

void FormRRK::ShowResult(bool right) {
    const QString path = folder_.Path(right ? QStringLiteral("/apppics/bookicon.jpg")
                                            : QStringLiteral("/apppics/gameicon.jpg"));
    QImageReader reader(path);
    // The format is taken from the file's bytes, so a picture in another format still loads under
    // a .jpg name.
    reader.setDecideFormatFromContent(true);
    // A missing or undecodable file gives a null image. The label is then cleared, so an earlier
    // answer's picture cannot stand for this one.
    const QImage picture = reader.read();
    if (picture.isNull())
        imgResult_->clear();
    else
        imgResult_->setPixmap(QPixmap::fromImage(picture));
    imgResult_->show();
}

}  // namespace ws
