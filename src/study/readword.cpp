#include "study/readword.h"

#include "controls/clickablelabel.h"
#include "controls/colours.h"
#include "controls/designfont.h"
#include "controls/labels.h"
#include "controls/twips.h"
#include "store/appfolder.h"
#include "store/mdu_mycrypto.h"
#include "store/moduledb2.h"
#include "store/moduleplaysound.h"
#include "study/effects/modtranseffects.h"
#include "study/picturebox.h"
#include "study/sectionnames.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include <functional>

namespace ws {

namespace {

using namespace colours;

// Key codes of the keyboard handlers (the Windows virtual-key codes).
constexpr int kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
constexpr int kCharEnter = 13, kCharSpace = 32;

const QString kDefaultPictureFile = QStringLiteral("Pics/ljy.jpg");

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const char* text, const QRect& rect,
                        bool ticked) {
    auto* c = new QCheckBox(QString::fromUtf8(text), parent);
    c->setObjectName(QString::fromUtf8(name));
    c->setFont(DesignFont(QStringLiteral("Arial"), 8.25));
    c->setGeometry(rect);
    c->setChecked(ticked);
    // Space and the arrows belong to the reader, never to a box.
    c->setFocusPolicy(Qt::NoFocus);
    c->setBackgroundRole(QPalette::Window);  // a button fills with its Button colour otherwise
    SetBackColor(c, kBack);
    return c;
}

QGroupBox* MakeFrame(QWidget* parent, const char* name, const QRect& rect) {
    auto* f = new QGroupBox(parent);
    f->setObjectName(QString::fromUtf8(name));
    f->setGeometry(rect);
    f->setFocusPolicy(Qt::NoFocus);
    SetBackColor(f, kBack);
    return f;
}

int KeyCodeOf(const QKeyEvent& e) {
    switch (e.key()) {
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Down: return kKeyDown;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kCharEnter;
    default: break;
    }
    // Space, digits and letters agree; Qt's codes of '%', '&', '\'' and '(' would pass for
    // the arrows.
    const int k = e.key();
    const bool agrees = k == Qt::Key_Space || (k >= Qt::Key_0 && k <= Qt::Key_9) ||
                        (k >= Qt::Key_A && k <= Qt::Key_Z);
    return agrees ? k : 0;
}

int KeyAsciiOf(const QKeyEvent& e) {
    if (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) return kCharEnter;
    const QString text = e.text();
    return text.size() == 1 && text.at(0).unicode() < 0x100 ? text.at(0).unicode() : 0;
}

int ShiftOf(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

}  // namespace

ReadWord::ReadWord(ModuleDB2& db, ModulePlaySound& sound, modTransEffects& effects,
                   const AppFolder& folder, const Services& services, QWidget* parent)
    : QWidget(parent),
      db_(db),
      sound_(sound),
      effects_(effects),
      folder_(folder),
      services_(services),
      TimerAutoplay(*services.timers, [this] { TimerAutoplay_Timer(); }) {
    setObjectName("ReadWord");
    BuildControls();
    UpdateIndexStrip(0);
}

ReadWord::~ReadWord() = default;

void ReadWord::BuildControls() {
    resize(TwipsRect(0, 0, 9525, 6825).size());
    SetBackColor(this, kBack);
    background_ = QPixmap(":/assets/readword_background.jpg");

    // Created first, so they lie under Picture1; they only hold images for the transitions.
    Picture2 = new PictureBox(400, 260, false, this);
    Picture2->setObjectName("Picture2");
    Picture2->setGeometry(TwipsRect(3000, 3000, 1140, 540));
    Picture2->hide();
    Picture3 = new PictureBox(400, 260, false, this);
    Picture3->setObjectName("Picture3");
    Picture3->setGeometry(TwipsRect(3120, 3720, 1215, 615));
    Picture3->hide();

    const Qt::Alignment topLeft = Qt::AlignLeft | Qt::AlignTop;
    const Qt::Alignment topCentre = Qt::AlignHCenter | Qt::AlignTop;
    imgAudio = MakeLabel<ClickableLabel>(this, "imgAudio", QString(), font(),
                                         TwipsRect(240, 120, 480, 480), QColor(), topLeft);
    imgAudio->setPixmap(QPixmap(":/assets/loudspeaker.png"));
    LabelChinese = MakeLabel<QLabel>(this, "LabelChinese", QString(),
                                     DesignFont(QStringLiteral("楷体_GB2312"), 26.25),
                                     TwipsRect(1080, 120, 7440, 525), kPurple, topCentre);
    LabelChinese->setWordWrap(true);
    txtEnglish = MakeLabel<QLabel>(this, "txtEnglish", QString(),
                                   DesignFont(QStringLiteral("Verdana"), 36),
                                   TwipsRect(120, 600, 9255, 1095), kNavy, topCentre);
    txtEnglish->setWordWrap(true);

    Picture1 = new PictureBox(400, 260, true, this);
    Picture1->setObjectName("Picture1");
    Picture1->setGeometry(TwipsRect(1560, 1680, 6030, 3930));
    Picture1->setFocusPolicy(Qt::StrongFocus);
    const QPixmap speaker(":/assets/loudspeaker_cursor.png");
    if (!speaker.isNull()) Picture1->setCursor(QCursor(speaker));
    Picture1->installEventFilter(this);
    connect(Picture1, &PictureBox::clicked, this, [this] {
        Picture1_Click();
        FocusReader();
    });

    cmdPrevWord = MakeLabel<ClickableLabel>(this, "cmdPrevWord", QString(), font(),
                                            TwipsRect(120, 3120, 585, 870), QColor(), topLeft);
    cmdPrevWord->setPixmap(QPixmap(":/assets/arrow_prev.png"));
    cmdPrevWord->setToolTip(QStringLiteral("上一个单词"));
    cmdPrevWord->SetMarkedClickable(true);
    cmdNextWord = MakeLabel<ClickableLabel>(this, "cmdNextWord", QString(), font(),
                                            TwipsRect(8760, 3120, 585, 870), QColor(), topLeft);
    cmdNextWord->setPixmap(QPixmap(":/assets/arrow_next.png"));
    cmdNextWord->setToolTip(QStringLiteral("下一个单词"));
    cmdNextWord->SetMarkedClickable(true);

    const QFont strip = DesignFont(QStringLiteral("Verdana"), 12);
    lblIndexPrev = MakeLabel<ClickableLabel>(this, "lblIndexPrev", QStringLiteral("<--"), strip,
                                             TwipsRect(1080, 5520, 570, 300), QColor(), topCentre);
    lblIndexPrev->setToolTip(QStringLiteral("Previous Word"));
    SetBackColor(lblIndexPrev, kPink);
    for (int i = 0; i < IndexStrip::kSlots; ++i) {
        const QByteArray name = QStringLiteral("lblIndex_%1").arg(i).toUtf8();
        lblIndex[i] = MakeLabel<ClickableLabel>(this, name.constData(), QString::number(i + 1),
                                                strip, TwipsRect(1680 + 360 * i, 5520, 330, 300),
                                                QColor(), topCentre);
        SetBackColor(lblIndex[i], kGreen);
    }
    lblIndexNext = MakeLabel<ClickableLabel>(this, "lblIndexNext", QStringLiteral("-->"), strip,
                                             TwipsRect(7440, 5520, 570, 300), QColor(), topCentre);
    lblIndexNext->setToolTip(QStringLiteral("Next Word"));
    SetBackColor(lblIndexNext, kPink);

    Frame1 = MakeFrame(this, "Frame1", TwipsRect(120, 6000, 2775, 615));
    chkChinese = MakeCheckBox(Frame1, "chkChinese", "中文", TwipsRect(1080, 240, 735, 255), true);
    chkRead = MakeCheckBox(Frame1, "chkRead", "声音", TwipsRect(1920, 240, 735, 255), true);
    // Over the frame, in line with its two boxes, but not inside it.
    chkEnglish = MakeCheckBox(this, "chkEnglish", "英文", TwipsRect(360, 6240, 735, 285), true);
    chkEnglish->raise();
    Frame2 = MakeFrame(this, "Frame2", TwipsRect(3000, 6000, 3015, 615));
    chkAutoplay =
        MakeCheckBox(Frame2, "chkAutoplay", "自动播放", TwipsRect(240, 240, 1095, 255), false);
    chkRnd = MakeCheckBox(Frame2, "chkRnd", "乱序", TwipsRect(1440, 240, 735, 255), false);
    chkEffect = MakeCheckBox(Frame2, "chkEffect", "特效", TwipsRect(2160, 240, 735, 255), true);

    struct SectionTab {
        const char* caption;
        int left, width;
    };
    const SectionTab tabs[3] = {
        {kSectionNames[0], 6120, 810}, {kSectionNames[1], 7080, 990}, {kSectionNames[2], 8280, 690}};
    for (int i = 0; i < 3; ++i) {
        const QByteArray name = QStringLiteral("lblSection_%1").arg(i).toUtf8();
        lblSection[i] = MakeLabel<ClickableLabel>(
            this, name.constData(), QString::fromUtf8(tabs[i].caption),
            DesignFont(QStringLiteral("Arial"), 12),
            TwipsRect(tabs[i].left, 6240, tabs[i].width, 270), kOrange, topLeft);
    }
    lblSection[0]->setEnabled(false);
    Label1 = MakeLabel<QLabel>(this, "Label1", QStringLiteral("|"),
                               DesignFont(QStringLiteral("宋体"), 12),
                               TwipsRect(6945, 6240, 135, 240), kBlue, topLeft);
    Label2 = MakeLabel<QLabel>(this, "Label2", QStringLiteral("|"),
                               DesignFont(QStringLiteral("宋体"), 12),
                               TwipsRect(8145, 6240, 135, 240), kBlue, topLeft);

    auto onClick = [this](ClickableLabel* l, std::function<void()> handler) {
        connect(l, &ClickableLabel::clicked, this, [this, handler = std::move(handler)] {
            handler();
            FocusReader();
        });
    };
    auto onMove = [this](ClickableLabel* l, std::function<void()> handler) {
        connect(l, &ClickableLabel::pointerMoved, this, std::move(handler));
    };
    onClick(imgAudio, [this] { imgAudio_Click(); });
    onMove(imgAudio, [this] { imgAudio_MouseMove(); });
    onClick(cmdPrevWord, [this] { cmdPrevWord_Click(); });
    onClick(cmdNextWord, [this] { cmdNextWord_Click(); });
    onClick(lblIndexPrev, [this] { lblIndexPrev_Click(); });
    onClick(lblIndexNext, [this] { lblIndexNext_Click(); });
    for (int i = 0; i < IndexStrip::kSlots; ++i) {
        onClick(lblIndex[i], [this, i] { lblIndex_Click(i); });
        onMove(lblIndex[i], [this, i] { lblIndex_MouseMove(i); });
    }
    for (int i = 0; i < 3; ++i) {
        onClick(lblSection[i], [this, i] { lblSection_Click(i); });
        onMove(lblSection[i], [this, i] { lblSection_MouseMove(i); });
    }

    auto onToggle = [this](QCheckBox* box, void (ReadWord::*handler)()) {
        connect(box, &QCheckBox::toggled, this, [this, handler] {
            (this->*handler)();
            FocusReader();
        });
    };
    onToggle(chkEnglish, &ReadWord::chkEnglish_Click);
    onToggle(chkChinese, &ReadWord::chkChinese_Click);
    onToggle(chkAutoplay, &ReadWord::chkAutoplay_Click);
}

// ---- Preparing and showing ----

void ReadWord::InitUserControl() {
    effects_.StepDelay = 1;
    db_.OpenWordStore();
    SectionIndex = 0;
    lblSection[0]->setEnabled(false);
    lblSection[1]->setEnabled(true);
    lblSection[2]->setEnabled(true);
    db_.PreviousEnglish = QString::fromLatin1(ModuleDB2::kDefaultPicture);
    if (!folder_.Exists(kDefaultPictureFile))
        db_.crypto().PictureToPlain(QString::fromLatin1(ModuleDB2::kDefaultPicture));
    Picture1->LoadPicture(folder_.Path(kDefaultPictureFile));
}

void ReadWord::UserControl_Show() {
    // Slot 0 stands for word 1 again, whatever page the strip showed when the panel was left.
    strip_.Reset();
    lblIndex_Click(0);
    FocusReader();
}

void ReadWord::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A restored minimised window shows its children spontaneously: that is no new showing.
    if (!event->spontaneous()) UserControl_Show();
}

void ReadWord::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;
    // Another panel is in front: a hidden reader must not go on speaking or prompting.
    TimerAutoplay.setEnabled(false);
    speechPending_ = false;
}

void ReadWord::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, background_);
    if (!seenOnScreen_) {
        seenOnScreen_ = true;
        // After this paint has reached the screen.
        if (speechPending_)
            QMetaObject::invokeMethod(this, [this] { SpeakPending(); }, Qt::QueuedConnection);
    }
}

// ---- Showing a word ----

bool ReadWord::HasWord() const {
    return db_.CurrentWordIndex >= 0 && db_.CurrentWordIndex < db_.SectionWordCount();
}

void ReadWord::LoadWordPic() {
    if (!HasWord()) {
        ShowNoWord();
        return;
    }
    const uint64_t load = ++loads_;
    db_.UpdateCurrentWord();
    LoadWord();
    LoadPic();
    // A load nested in our transition has already shown and spoken the newer word; saying
    // it a second time when the cancelled transition returns would only confuse the child.
    if (loads_ != load) return;
    // A load nested in the transition may have changed the section meanwhile.
    if (chkRead->isChecked() && HasWord())
        Speak(db_.SectionWords[static_cast<size_t>(db_.CurrentWordIndex)].English);
}

void ReadWord::ShowNoWord() {
    if (TransitionBusy) RunPicTransition();  // cancels it, as any load does
    txtEnglish->setText(QString());
    LabelChinese->setText(QString());
    txtEnglish->setVisible(chkEnglish->isChecked());
    LabelChinese->setVisible(chkChinese->isChecked());
    const QString path = folder_.Path(kDefaultPictureFile);
    Picture1->LoadPicture(path);
    Picture2->LoadPicture(path);
    Picture3->SetPicture(Picture1->surface().image());
}

void ReadWord::LoadWord() {
    txtEnglish->setText(db_.CurrentEnglish);
    LabelChinese->setText(db_.CurrentChinese);
    txtEnglish->setVisible(chkEnglish->isChecked());
    LabelChinese->setVisible(chkChinese->isChecked());
}

QString ReadWord::PicturePath(const QString& english) const {
    const QString file = english + QStringLiteral(".jpg");
    const QString relative = QStringLiteral("Pics/") + file;
    if (AppFolder::IsSafeName(file) && folder_.Exists(relative)) return folder_.Path(relative);
    return folder_.Path(kDefaultPictureFile);
}

void ReadWord::LoadPic() {
    if (db_.PreviousEnglish.isEmpty()) db_.PreviousEnglish = db_.CurrentEnglish;
    // A load nested in the transition below changes the current and previous word; the
    // pictures made plain here are scrambled again by these names, or one would stay plain.
    const QString current = db_.CurrentEnglish;
    const QString previous = db_.PreviousEnglish;
    mdu_MyCrypto& crypto = db_.crypto();
    crypto.PictureToPlain(current);
    crypto.PictureToPlain(previous);
    const QString currentPath = PicturePath(current);
    const QString previousPath = PicturePath(previous);
    if (chkEffect->isChecked()) {
        Picture1->LoadPicture(previousPath);
        Picture2->LoadPicture(currentPath);
        Picture3->SetPicture(Picture1->surface().image());
        RunPicTransition();
    } else {
        Picture1->LoadPicture(currentPath);
        Picture2->LoadPicture(currentPath);
        Picture3->SetPicture(Picture1->surface().image());
    }
    const QString defaultName = QString::fromLatin1(ModuleDB2::kDefaultPicture);
    if (current != defaultName) crypto.PictureToScrambled(current);
    if (previous != defaultName) crypto.PictureToScrambled(previous);
}

void ReadWord::RunPicTransition() {
    if (TransitionBusy) {
        // Called from an event handled inside our own transition: stop it where it is.
        effects_.EffectRunning = false;
        EnableChange(true);
        TransitionBusy = false;
        return;
    }
    if (!effects_.EffectIdle()) return;
    EnableChange(false);
    TransitionBusy = true;
    ShowWithTransition();
    Picture1->surface().Refresh();
    TransitionBusy = false;
    Picture2->repaint();
    Picture3->repaint();
    EnableChange(true);
}

void ReadWord::ShowWithTransition() {
    // Before the window is on screen no one can see a transition (the first word of a start
    // runs from its own picture to itself); it would only hold back the first paint.
    if (!seenOnScreen_ && !window()->testAttribute(Qt::WA_Mapped)) {
        Surface& dest = Picture1->surface();
        dest.BitBlt(0, 0, dest.width(), dest.height(), Picture2->surface(), 0, 0, SRCCOPY);
        return;
    }
    ws::ShowWithTransition(effects_, *services_.random, Picture1->surface(), Picture2->surface());
}

void ReadWord::EnableChange(bool bCanChange) {
    cmdNextWord->setEnabled(bCanChange);
    Frame1->setEnabled(bCanChange);
    Frame2->setEnabled(bCanChange);
    for (QLabel* l : lblSection) l->setEnabled(bCanChange);
    if (bCanChange) lblSection[static_cast<size_t>(SectionIndex)]->setEnabled(false);
}

void ReadWord::Speak(const QString& english) {
    if (!seenOnScreen_ && !window()->testAttribute(Qt::WA_Mapped)) {
        pendingWord_ = english;
        speechPending_ = true;
        return;
    }
    // Qt paints only after the handler returns; the word must be heard over its own picture.
    repaint();
    sound_.PlayWordSound(english);
}

void ReadWord::SpeakPending() {
    if (!speechPending_) return;
    speechPending_ = false;
    if (!isVisible()) return;
    repaint();
    sound_.PlayWordSound(pendingWord_);
}

// ---- Index strip and sections ----

void ReadWord::UpdateIndexStrip(int16_t index) {
    strip_.Update(db_.SectionWordCount(), index);
    for (int i = 0; i < IndexStrip::kSlots; ++i) {
        const IndexStrip::Slot slot = strip_.SlotAt(i);
        QLabel* l = lblIndex[static_cast<size_t>(i)];
        if (slot.visible) {
            l->setText(QString::number(slot.number));
            SetBackColor(l, slot.current ? kWhite : kGreen);
        }
        l->setVisible(slot.visible);
    }
    cmdPrevWord->setEnabled(index != 0);
}

void ReadWord::lblIndex_Click(int Index) {
    TimerAutoplay.setEnabled(false);  // Held: the box keeps its tick
    db_.CurrentWordIndex = static_cast<int16_t>(strip_.WordAt(Index));
    UpdateIndexStrip(db_.CurrentWordIndex);
    LoadWordPic();
}

void ReadWord::lblSection_Click(int Index) {
    SectionIndex = static_cast<int16_t>(Index);
    ChangeSection(SectionIndex);
    LoadWordPic();
}

void ReadWord::ChangeSection(int16_t index) {
    StopAutoplay();
    for (QLabel* l : lblSection) l->setEnabled(true);
    lblSection[static_cast<size_t>(index)]->setEnabled(false);
    db_.SelectSection(static_cast<int16_t>(index + 1));
    UpdateIndexStrip(0);
}

void ReadWord::StopAutoplay() {
    TimerAutoplay.setEnabled(false);
    chkAutoplay->setChecked(false);  // its click handling leaves the timer off
}

// ---- Speaking on request, switches, pointer ----

void ReadWord::Picture1_Click() {
    if (HasWord()) sound_.PlayWordSound(db_.SectionWords[static_cast<size_t>(db_.CurrentWordIndex)].English);
}

void ReadWord::imgAudio_Click() {
    if (!txtEnglish->text().isEmpty()) sound_.PlayWordSound(txtEnglish->text());
}

void ReadWord::chkEnglish_Click() { txtEnglish->setVisible(chkEnglish->isChecked()); }

void ReadWord::chkChinese_Click() { LabelChinese->setVisible(chkChinese->isChecked()); }

void ReadWord::lblIndex_MouseMove(int Index) {
    lblIndex[static_cast<size_t>(Index)]->SetMarkedClickable(true);
}

void ReadWord::lblSection_MouseMove(int Index) {
    lblSection[static_cast<size_t>(Index)]->SetMarkedClickable(true);
}

void ReadWord::imgAudio_MouseMove() { imgAudio->SetMarkedClickable(true); }

// ---- Moving from word to word ----

int16_t ReadWord::DrawWordIndex() {
    services_.random->Randomize();
    return static_cast<int16_t>(services_.random->Draw(db_.SectionWordCount()));
}

void ReadWord::cmdNextWord_Click() {
    const int16_t count = db_.SectionWordCount();
    if (count == 0) return;  // an empty section has no word to move to
    cmdPrevWord->setEnabled(true);
    if (chkRnd->isChecked()) {
        db_.CurrentWordIndex = DrawWordIndex();
    } else if (db_.CurrentWordIndex < count - 1) {
        ++db_.CurrentWordIndex;
    } else {
        const int finished = SectionIndex + 1;
        const int offered = (SectionIndex + 1) % 3 + 1;
        PromptAnswer answer;
        {
            Autoplay::PromptScope open(TimerAutoplay);
            answer = services_.prompter->Ask(
                QStringLiteral("您已经浏览完本单元第%1节内容，继续浏览第%2节吗？")
                    .arg(finished)
                    .arg(offered),
                QStringLiteral("单词听读"), PromptButtons::OkCancel, PromptIcon::Information);
        }
        if (answer != PromptAnswer::Ok) return;
        SectionIndex = static_cast<int16_t>((SectionIndex + 1) % 3);
        ChangeSection(SectionIndex);
    }
    UpdateIndexStrip(db_.CurrentWordIndex);
    LoadWordPic();
}

void ReadWord::cmdPrevWord_Click() {
    const int16_t count = db_.SectionWordCount();
    if (count == 0) return;
    StopAutoplay();
    if (chkRnd->isChecked())
        db_.CurrentWordIndex = DrawWordIndex();
    else if (db_.CurrentWordIndex == 0)
        db_.CurrentWordIndex = static_cast<int16_t>(count - 1);
    else
        --db_.CurrentWordIndex;
    UpdateIndexStrip(db_.CurrentWordIndex);
    LoadWordPic();
}

void ReadWord::lblIndexNext_Click() { cmdNextWord_Click(); }

void ReadWord::lblIndexPrev_Click() { cmdPrevWord_Click(); }

void ReadWord::UserControl_KeyDown(int KeyCode, int) {
    if (KeyCode == kKeyLeft || KeyCode == kKeyUp)
        cmdPrevWord_Click();
    else if (KeyCode == kKeyRight || KeyCode == kKeyDown)
        cmdNextWord_Click();
}

void ReadWord::UserControl_KeyPress(int KeyAscii) {
    if (KeyAscii == kCharSpace || KeyAscii == kCharEnter) cmdNextWord_Click();
}

void ReadWord::Picture1_KeyDown(int KeyCode, int Shift) { UserControl_KeyDown(KeyCode, Shift); }

void ReadWord::Picture1_KeyPress(int KeyAscii) { UserControl_KeyPress(KeyAscii); }

void ReadWord::chkAutoplay_Click() {
    TimerAutoplay.setEnabled(chkAutoplay->isChecked());
    if (TimerAutoplay.isEnabled()) cmdNextWord_Click();
}

void ReadWord::TimerAutoplay_Timer() { cmdNextWord_Click(); }

Autoplay::State ReadWord::AutoplayState() const {
    return TimerAutoplay.StateFor(chkAutoplay->isChecked());
}

// ---- Qt events ----

bool ReadWord::HandleKey(QKeyEvent* event, bool fromPicture) {
    const int code = KeyCodeOf(*event);
    const int ascii = KeyAsciiOf(*event);
    const bool moves = code == kKeyLeft || code == kKeyUp || code == kKeyRight ||
                       code == kKeyDown || ascii == kCharSpace || ascii == kCharEnter;
    if (!moves) return false;
    const int shift = ShiftOf(event->modifiers());
    // One Qt key event is both the key-down and, for a character, the key-press.
    if (fromPicture) {
        Picture1_KeyDown(code, shift);
        if (ascii != 0) Picture1_KeyPress(ascii);
    } else {
        UserControl_KeyDown(code, shift);
        if (ascii != 0) UserControl_KeyPress(ascii);
    }
    FocusReader();
    return true;
}

void ReadWord::keyPressEvent(QKeyEvent* event) {
    if (HandleKey(event, false))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

// The picture holds the focus; its keys are the reader's.
bool ReadWord::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Picture1 && event->type() == QEvent::KeyPress)
        return HandleKey(static_cast<QKeyEvent*>(event), true);
    return QWidget::eventFilter(watched, event);
}

void ReadWord::FocusReader() { Picture1->setFocus(Qt::OtherFocusReason); }

}  // namespace ws
