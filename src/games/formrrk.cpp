#include "games/formrrk.h"

#include "platform/designfont.h"
#include "platform/services.h"
#include "platform/twips.h"
#include "store/appfolder.h"
#include "store/moduledb2.h"
#include "store/moduleplaysound.h"
#include "store/trimspaces.h"

#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace ws {

namespace {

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

    lblTestWord_ = new QLabel(QStringLiteral("Label1"), this);
    lblTestWord_->setObjectName("lblTestWord");
    lblTestWord_->setGeometry(TwipsRect(480, 240, 6615, 495));
    lblTestWord_->setTextFormat(Qt::PlainText);
    lblTestWord_->setFont(DesignFont(QStringLiteral("Verdana"), 15.75));

    imgSound_ = new QLabel(this);
    imgSound_->setObjectName("imgSound");
    imgSound_->setGeometry(TwipsRect(7320, 240, 480, 480));
    imgSound_->setPixmap(QPixmap(QStringLiteral(":/assets/loudspeaker.png")));
    imgSound_->installEventFilter(this);

    Frame1_ = new QGroupBox(this);
    Frame1_->setObjectName("Frame1");
    Frame1_->setGeometry(TwipsRect(480, 960, 7455, 3255));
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
    optAns_[kHiddenOption]->hide();

    lblAns_ = new QLabel(QStringLiteral("正确答案："), this);
    lblAns_->setObjectName("lblAns");
    lblAns_->setGeometry(TwipsRect(480, 4440, 7455, 255));
    lblAns_->setTextFormat(Qt::PlainText);
    lblAns_->setFont(SongTi12());

    imgResult_ = new QLabel(this);
    imgResult_->setObjectName("imgResult");
    imgResult_->setGeometry(TwipsRect(480, 4800, 975, 855));
    imgResult_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdNext_ = new QPushButton(QStringLiteral("OK"), this);
    cmdNext_->setObjectName("cmdNext");
    cmdNext_->setGeometry(TwipsRect(3600, 5040, 1335, 495));
    cmdNext_->setAutoDefault(false);  // Enter on a choice must not skip the question
    connect(cmdNext_, &QPushButton::clicked, this, [this] { cmdNext_Click(); });

    // Form_Load
    imgResult_->hide();
}

FormRRK::~FormRRK() = default;

int16_t FormRRK::GetTestWord() { return draw_.PickUnfamiliar(db_.GameWords); }

bool FormRRK::SetTestWord(int16_t wordIndex) {
    if (wordIndex >= 0 && wordIndex < db_.GameWordCount()) MakeQuestion(wordIndex);
    return false;
}

bool FormRRK::GetAnsWord() {
    const int16_t next = GetTestWord();
    if (next == -1) return true;
    MakeQuestion(next);
    return false;
}

void FormRRK::MakeQuestion(int16_t wordIndex) {
    testIndex_ = wordIndex;
    choiceIndex_ = draw_.DrawChoices(db_.GameWords, testIndex_);
    lblTestWord_->setText(db_.GameWords[testIndex_].English);
    for (int i = 0; i < QuizDraw::kPlaces; ++i) {
        const bool empty = choiceIndex_[i] == QuizDraw::kEmpty;
        optAns_[i]->setText(empty ? QString() : Literal(ChineseAt(choiceIndex_[i])));
        optAns_[i]->setHidden(empty);
    }
    prepared_ = true;
}

QString FormRRK::ChineseAt(int index) const {
    if (index < 0 || index >= db_.GameWordCount()) return {};
    return db_.GameWords[index].Chinese;
}

void FormRRK::showEvent(QShowEvent* event) {
    // Never ask "Label1": a window shown unprepared asks about an unfamiliar word.
    if (!event->spontaneous() && !prepared_) GetAnsWord();
    QDialog::showEvent(event);
}

bool FormRRK::eventFilter(QObject* watched, QEvent* event) {
    if (watched == imgSound_ && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && imgSound_->rect().contains(mouse->position().toPoint()))
            imgSound_Click();
    }
    return QDialog::eventFilter(watched, event);
}

void FormRRK::cmdNext_Click() {
    GetAnsWord();
    optAns_[kHiddenOption]->setChecked(true);
    Frame1_->setEnabled(true);
}

void FormRRK::optAns_Click(int index) {
    if (index == kHiddenOption) return;
    Frame1_->setEnabled(false);
    lblAns_->setText(QStringLiteral("正确答案是： ") + ChineseAt(testIndex_));
    if (index == kDontKnow) {
        ShowResult(false);
    } else if (choiceIndex_[index] == testIndex_) {
        ShowResult(true);
    } else {
        sound_.PlayWordSound(TrimSpaces(lblTestWord_->text()));
        ShowResult(false);
    }
}

void FormRRK::imgSound_Click() { sound_.PlayWordSound(TrimSpaces(lblTestWord_->text())); }

void FormRRK::ShowResult(bool right) {
    const QString path = folder_.Path(right ? QStringLiteral("/apppics/bookicon.jpg")
                                            : QStringLiteral("/apppics/gameicon.jpg"));
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        imgResult_->clear();
    else
        imgResult_->setPixmap(QPixmap::fromImage(picture));
    imgResult_->show();
}

}  // namespace ws
