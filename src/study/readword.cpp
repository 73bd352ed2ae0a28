// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/readword.h"

#include "controls/pngasset.h"
#include "controls/captionfit.h"

#include "controls/clickablelabel.h"
#include "controls/colours.h"
#include "store/appfolder.h"
#include "store/mdu_mycrypto.h"
#include "store/wordpicture.h"
#include "store/moduledb2.h"
#include "store/moduleplaysound.h"
#include "study/effects/modtranseffects.h"
#include "study/picturebox.h"
#include "study/readerkeys.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace ws {

namespace {

using namespace colours;
using namespace readerkeys;

const QString kDefaultPictureFile = QStringLiteral("Pics/ljy.jpg");

}  // namespace

ReadWord::ReadWord(ModuleDB2& db, ModulePlaySound& sound, modTransEffects& effects,
                   const AppFolder& folder, const Services& services, QWidget* parent)
    : QWidget(parent),
      db_(db),
      sound_(sound),
      effects_(effects),
      folder_(folder),
      services_(services),
      TimerAutoplay(*services.timers, [this] { TimerAutoplay_Timer(); }),
      nav_(db, *services.random, *services.prompter, TimerAutoplay) {
    setObjectName("ReadWord");
    BuildControls();
    UpdateIndexStrip(0);
}

ReadWord::~ReadWord() = default;

// ---- Preparing and showing ----

void ReadWord::InitUserControl() {
    PrefetchBackground();
    effects_.StepDelay = 1;
    db_.OpenWordStore();
    nav_.Reset();
    lblSection[0]->setEnabled(false);
    lblSection[1]->setEnabled(true);
    lblSection[2]->setEnabled(true);
    db_.PreviousEnglish = QString::fromLatin1(ModuleDB2::kDefaultPicture);
    if (!folder_.IsContentFile(kDefaultPictureFile))
        db_.crypto().PictureToPlain(QString::fromLatin1(ModuleDB2::kDefaultPicture));
    Picture1->LoadPicture(DefaultPicturePath());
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
    // Another panel is in front, or the window closed: a hidden reader must not go on
    // speaking or prompting, not even for a load still running its transition.
    TimerAutoplay.setEnabled(false);
    nav_.DropHeldSpeech();
    nav_.AbandonLoads();
}

void ReadWord::paintEvent(QPaintEvent*) {
    DecodeBackground();
    QPainter painter(this);
    painter.drawImage(0, 0, background_);
    // After this paint has reached the screen.
    if (nav_.MarkSeenOnScreen())
        QMetaObject::invokeMethod(this, [this] { SpeakPending(); }, Qt::QueuedConnection);
}

// ---- Showing a word ----

void ReadWord::LoadWordPic() {
    if (!nav_.HasWord()) {
        ShowNoWord();
        return;
    }
    const uint64_t load = nav_.BeginLoad();
    db_.UpdateCurrentWord();
    LoadWord();
    LoadPic();
    // A load nested in our transition has already shown and spoken the newer word; saying
    // it a second time when the cancelled transition returns would only confuse the child.
    if (!nav_.IsLatest(load)) return;
    // A load nested in the transition may have changed the section meanwhile.
    if (chkRead->isChecked() && nav_.HasWord())
        Speak(db_.SectionWords[static_cast<size_t>(db_.CurrentWordIndex)].English);
}

void ReadWord::ShowNoWord() {
    if (nav_.TransitionBusy()) RunPicTransition();  // cancels it, as any load does
    CaptionFit::SetText(txtEnglish, QString());
    Picture1->setAccessibleName(QString());
    CaptionFit::SetText(LabelChinese, QString());
    txtEnglish->setVisible(chkEnglish->isChecked());
    LabelChinese->setVisible(chkChinese->isChecked());
    const QString path = DefaultPicturePath();
    Picture1->LoadPicture(path);
    Picture2->LoadPicture(path);
    Picture3->SetPicture(Picture1->surface().image());
}

void ReadWord::LoadWord() {
    CaptionFit::SetText(txtEnglish, db_.CurrentEnglish);
    Picture1->setAccessibleName(db_.CurrentEnglish);  // also while the English is hidden
    CaptionFit::SetText(LabelChinese, db_.CurrentChinese);
    txtEnglish->setVisible(chkEnglish->isChecked());
    LabelChinese->setVisible(chkChinese->isChecked());
}

// A link in place of the default picture is missing too: an empty path loads nothing.
QString ReadWord::DefaultPicturePath() const {
    return folder_.IsContentFile(kDefaultPictureFile) ? folder_.Path(kDefaultPictureFile)
                                                      : QString();
}

void ReadWord::LoadPic() {
    if (db_.PreviousEnglish.isEmpty()) db_.PreviousEnglish = db_.CurrentEnglish;
    // Both pictures are decoded (each file once, also where both boxes show the same one)
    // and scrambled again before the transition runs: a load nested in it changes the words.
    const bool effect = chkEffect->isChecked();
    QImage fallback;
    bool fallbackRead = false;
    const auto picture = [&](const QString& english) {
        QImage own =
            WordPictureImage(ReadWordPicture(folder_, db_.crypto(), english));
        if (!own.isNull()) return own;
        if (!std::exchange(fallbackRead, true))
            fallback = WordPictureImage(
                ReadWordPicture(folder_, db_.crypto(), QString::fromLatin1(ModuleDB2::kDefaultPicture)));
        return fallback;
    };
    const QImage currentPicture = picture(db_.CurrentEnglish);
    QImage previousPicture;
    if (effect)
        previousPicture =
            db_.PreviousEnglish == db_.CurrentEnglish ? currentPicture : picture(db_.PreviousEnglish);
    if (effect) {
        Picture1->SetPicture(previousPicture);
        Picture2->SetPicture(currentPicture);
        Picture3->SetPicture(Picture1->surface().image());
        RunPicTransition();
    } else {
        Picture1->SetPicture(currentPicture);
        Picture2->SetPicture(currentPicture);
        Picture3->SetPicture(Picture1->surface().image());
    }
}

void ReadWord::RunPicTransition() {
    if (nav_.TransitionBusy()) {
        // Called from an event handled inside our own transition: stop it where it is, and
        // show the new word's picture at once, so the picture always belongs to the word shown.
        effects_.EffectRunning = false;
        ShowIncomingPicture();
        EnableChange(true);
        nav_.SetTransitionBusy(false);
        return;
    }
    if (!effects_.EffectIdle()) return;
    EnableChange(false);
    nav_.SetTransitionBusy(true);
    ShowWithTransition();
    Picture1->surface().Refresh();
    nav_.SetTransitionBusy(false);
    Picture2->repaint();
    Picture3->repaint();
    EnableChange(true);
}

void ReadWord::ShowWithTransition() {
    // Before the window is on screen no one can see a transition (the first word of a start
    // runs from its own picture to itself); it would only hold back the first paint.
    if (!nav_.SeenOnScreen() && !window()->testAttribute(Qt::WA_Mapped)) {
        ShowIncomingPicture();
        return;
    }
    ws::ShowWithTransition(effects_, *services_.random, Picture1->surface(), Picture2->surface());
}

void ReadWord::ShowIncomingPicture() {
    Surface& dest = Picture1->surface();
    dest.BitBlt(0, 0, dest.width(), dest.height(), Picture2->surface(), 0, 0, SRCCOPY);
    dest.Refresh();
}

void ReadWord::EnableChange(bool bCanChange) {
    cmdNextWord->setEnabled(bCanChange);
    Frame1->setEnabled(bCanChange);
    Frame2->setEnabled(bCanChange);
    for (QLabel* l : lblSection) l->setEnabled(bCanChange);
    if (bCanChange) lblSection[static_cast<size_t>(nav_.SectionIndex())]->setEnabled(false);
}

void ReadWord::Speak(const QString& english) {
    if (!nav_.SeenOnScreen() && !window()->testAttribute(Qt::WA_Mapped)) {
        nav_.HoldSpeech(english);
        return;
    }
    // Qt paints only after the handler returns; the word must be heard over its own picture.
    repaint();
    sound_.PlayWordSound(english);
}

void ReadWord::SpeakPending() {
    const std::optional<QString> word = nav_.TakeHeldSpeech();
    if (!word || !isVisible()) return;
    repaint();
    sound_.PlayWordSound(*word);
}

// ---- Index strip and sections ----

void ReadWord::UpdateIndexStrip(int16_t index) {
    strip_.Update(db_.SectionWordCount(), index);
    for (int i = 0; i < IndexStrip::kSlots; ++i) {
        const IndexStrip::Slot slot = strip_.SlotAt(i);
        QLabel* l = lblIndex[static_cast<size_t>(i)];
        if (slot.visible) {
            l->setText(QString::number(slot.number));
            l->setFont(StripFont(slot.PointSize(kStripPoints)));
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
    ChangeSection(static_cast<int16_t>(Index));
    LoadWordPic();
}

void ReadWord::ChangeSection(int16_t index) {
    StopAutoplay();
    for (QLabel* l : lblSection) l->setEnabled(true);
    lblSection[static_cast<size_t>(index)]->setEnabled(false);
    nav_.EnterSection(index);
    UpdateIndexStrip(0);
}

void ReadWord::StopAutoplay() {
    TimerAutoplay.setEnabled(false);
    chkAutoplay->setChecked(false);  // its click handling leaves the timer off
}

// ---- Speaking on request, switches, pointer ----

void ReadWord::Picture1_Click() {
    if (nav_.HasWord())
        sound_.PlayWordSound(db_.SectionWords[static_cast<size_t>(db_.CurrentWordIndex)].English);
}

void ReadWord::imgAudio_Click() {
    const QString english = CaptionFit::WholeText(txtEnglish);
    if (!english.isEmpty()) sound_.PlayWordSound(english);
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

void ReadWord::cmdNextWord_Click() {
    if (!nav_.HasWords()) return;  // an empty section has no word to move to
    cmdPrevWord->setEnabled(true);
    const ReaderNavigation::Step step = nav_.Next(chkRnd->isChecked());
    if (step == ReaderNavigation::Step::Stay) return;
    if (step == ReaderNavigation::Step::Section) ChangeSection(nav_.SectionIndex());
    UpdateIndexStrip(db_.CurrentWordIndex);
    LoadWordPic();
}

void ReadWord::cmdPrevWord_Click() {
    if (!nav_.HasWords()) return;
    StopAutoplay();
    nav_.Previous(chkRnd->isChecked());
    UpdateIndexStrip(db_.CurrentWordIndex);
    LoadWordPic();
}

void ReadWord::lblIndexNext_Click() { cmdNextWord_Click(); }

void ReadWord::lblIndexPrev_Click() { cmdPrevWord_Click(); }

void ReadWord::UserControl_KeyDown(int KeyCode, int Shift) {
    const ReaderKey key{KeyCode, 0, Shift};
    if (key.MovesBack())
        cmdPrevWord_Click();
    else if (key.MovesOn())
        cmdNextWord_Click();
}

void ReadWord::UserControl_KeyPress(int KeyAscii) {
    if (ReaderKey{0, KeyAscii, 0}.MovesOn()) cmdNextWord_Click();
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
    const ReaderKey key = TranslateKey(event->key(), event->text(), event->modifiers());
    if (!key.Moves()) return false;
    if (fromPicture) {
        Picture1_KeyDown(key.code, key.shift);
        if (key.ascii != 0) Picture1_KeyPress(key.ascii);
    } else {
        UserControl_KeyDown(key.code, key.shift);
        if (key.ascii != 0) UserControl_KeyPress(key.ascii);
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

void ReadWord::KeepKeyboardFocus(bool keyed) {
    if (!keyed) FocusReader();
}

}  // namespace ws
