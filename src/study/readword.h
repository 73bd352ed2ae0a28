// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The word reader panel: one word of the current section at a time, as its picture, its
// English in large type and its Chinese meaning, spoken; the index strip, the section tabs,
// the display and play switches, moving from word to word and auto-play.

#include "platform/services.h"
#include "study/autoplay.h"
#include "study/indexstrip.h"
#include "study/readernavigation.h"

#include <future>
#include <QFont>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;

namespace ws {

class AppFolder;
class ClickableLabel;
class ModuleDB2;
class ModulePlaySound;
class PictureBox;
class modTransEffects;

class ReadWord : public QWidget {
    Q_OBJECT
public:
    ReadWord(ModuleDB2& db, ModulePlaySound& sound, modTransEffects& effects,
             const AppFolder& folder, const Services& services, QWidget* parent = nullptr);
    ~ReadWord() override;

    // Before every showing: reloads the stored unit, section 1, the default picture.
    void InitUserControl();
    void EnableChange(bool bCanChange);
    void LoadWordPic();
    void LoadWord();
    void LoadPic();

    void UserControl_Show();
    void lblIndex_Click(int Index);
    void lblSection_Click(int Index);
    void Picture1_Click();
    void imgAudio_Click();
    void chkEnglish_Click();
    void chkChinese_Click();
    void lblIndex_MouseMove(int Index);
    void lblSection_MouseMove(int Index);
    void imgAudio_MouseMove();

    void cmdNextWord_Click();
    void cmdPrevWord_Click();
    void lblIndexNext_Click();
    void lblIndexPrev_Click();
    // Key codes and characters as the keyboard handlers know them: Left 37, Up 38, Right 39,
    // Down 40; Space 32, Enter 13.
    void UserControl_KeyDown(int KeyCode, int Shift);
    void UserControl_KeyPress(int KeyAscii);
    void Picture1_KeyDown(int KeyCode, int Shift);
    void Picture1_KeyPress(int KeyAscii);
    void chkAutoplay_Click();
    void TimerAutoplay_Timer();

    int16_t SectionIndex() const { return nav_.SectionIndex(); }  // 0-based
    Autoplay::State AutoplayState() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The strip's design size; a slot of three or more digits takes a smaller one.
    static constexpr double kStripPoints = 12;
    static QFont StripFont(double points);

    void BuildControls();
    bool BackgroundCovers(QSize decoded) const;  // a background decoded at that size
    void PrefetchBackground();
    void DecodeBackground();
    void UpdateIndexStrip(int16_t index);
    void ChangeSection(int16_t index);
    void StopAutoplay();
    void RunPicTransition();
    void ShowWithTransition();
    void ShowIncomingPicture();

    void ShowNoWord();
    QString DefaultPicturePath() const;
    void Speak(const QString& english);
    void SpeakPending();
    bool HandleKey(QKeyEvent* event, bool fromPicture);
    void FocusReader();
    // After a control was used: a click gives the reader its keys back; a key press on the
    // focused control (`keyed`) leaves the focus there, or on the next stop where the
    // control was switched off (the section shown).
    void KeepKeyboardFocus(bool keyed);

    ModuleDB2& db_;
    ModulePlaySound& sound_;
    modTransEffects& effects_;
    const AppFolder& folder_;
    Services services_;

    // Three bytes a pixel: a quarter less to keep than the screen's format, drawn exactly.
    QImage background_;
    QSize backgroundFor_;  // the panel size the background was decoded for
    std::future<QImage> pendingBackground_;
    QSize pendingBackgroundFor_;
    ClickableLabel* imgAudio = nullptr;
    QLabel* LabelChinese = nullptr;
    QLabel* txtEnglish = nullptr;
    PictureBox* Picture1 = nullptr;
    PictureBox* Picture2 = nullptr;
    PictureBox* Picture3 = nullptr;
    ClickableLabel* cmdPrevWord = nullptr;
    ClickableLabel* cmdNextWord = nullptr;
    ClickableLabel* lblIndexPrev = nullptr;
    ClickableLabel* lblIndexNext = nullptr;
    std::array<ClickableLabel*, IndexStrip::kSlots> lblIndex{};
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QCheckBox* chkChinese = nullptr;
    QCheckBox* chkRead = nullptr;
    QCheckBox* chkEnglish = nullptr;
    QCheckBox* chkAutoplay = nullptr;
    QCheckBox* chkRnd = nullptr;
    QCheckBox* chkEffect = nullptr;
    std::array<ClickableLabel*, 3> lblSection{};
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;

    Autoplay TimerAutoplay;
    ReaderNavigation nav_;
    IndexStrip strip_;
};

}  // namespace ws
