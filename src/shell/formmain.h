// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: top strip with the maker's links and the banner, the column of panel
// buttons, and the panel area in which the four panels take turns.

#include "progress/session.h"
#include "shell/panelslot.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class QLabel;
class QPushButton;
class QToolButton;
class QFrame;
class QGroupBox;

namespace ws {

class AppFolder;
class ClickableLabel;
class HelpWindow;
class ModuleDB2;
class ModulePlaySound;
class ChooserFlow;
class ReadWord;
class Timer;
class WordList;
class WordPPK;
class WordRRK;
class WordWrite;
class LearnerSession;
class TodaysReview;
class ProgressRecorder;
class mdu_MyCrypto;
class modTransEffects;
struct AppSettings;
struct Services;

struct FormMainDeps {
    ModuleDB2& db;
    ModulePlaySound& sound;
    modTransEffects& effects;
    const AppFolder& folder;
    mdu_MyCrypto& crypto;
    const AppSettings& settings;
    const Services& services;
    // Where the panels record answers; without one, nothing is kept.
    ProgressRecorder* progress = nullptr;
    // The chooser over every pack, when the user may have packs of their own; without it,
    // the window's own chooser lists the open pack alone.
    ChooserFlow* packs = nullptr;
    // The open pack's name as the chooser shows it; empty: the sample pack.
    QString packName;
    // Today's review, over `progress`; without one, neither the dictation panel nor the report
    // offers it.
    TodaysReview* review = nullptr;
    // The class server's mark for the report; unset on a computer in no class.
    std::function<QString()> syncMark = nullptr;
    // Which child learns; the report's "孩子…" changes the learners through it.
    LearnerSession* learners = nullptr;
};

class FormMain : public QWidget {
    Q_OBJECT
public:
    explicit FormMain(const FormMainDeps& deps, QWidget* parent = nullptr);
    ~FormMain() override;

    // Start-up after the window's creation: the caption, then the reader button's action
    // (which opens the word store; a unit without words throws UnitWithoutWords).
    void Form_Initialize();

    // Chooses and stores the unit to study, then reloads the reader as cmdReadWord does.
    void cmdBook_Click();
    void cmdHelp_Click();
    void imgCommand_Click(int index);
    void cmdReadWord_Click();
    void cmdWordList_Click();
    void cmdGame_Click();
    void cmdTest_Click();
    void cmdWrite_Click();
    void cmdScore_Click();  // the score report, a modal window
    void cmdReviewWords_Click();  // today's review, on the dictation panel
    void HideAllPanels();
    void TimerRegister_Timer();
    void lblAD_MouseMove();
    void lblMyWeb_Click();
    void lblMyWebName_Click();

    ReadWord* ReadWord1 = nullptr;
    // The hidden panels are made when first reached, or one by one once the word picture
    // has been painted: start-up builds only the reader.
    PanelSlot<WordList> WordList1{[this] { return MakeWordList(); }};
    PanelSlot<WordPPK> WordPPK1{[this] { return MakeWordPPK(); }};
    PanelSlot<WordRRK> WordRRK1{[this] { return MakeWordRRK(); }};
    PanelSlot<WordWrite> WordWrite1{[this] { return MakeWordWrite(); }};
    QWidget* MainFrame = nullptr;
    int16_t adNum = 0;
    Timer* timerRegister() const { return TimerRegister.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    WordList* MakeWordList();
    WordPPK* MakeWordPPK();
    WordRRK* MakeWordRRK();
    WordWrite* MakeWordWrite();
    void MakePanelsAfterFirstPaint();
    void PlacePanel(QWidget* panel);
    void ShowPanel(QWidget* panel);
    void ShowBookUnit();
    QString PackName() const;

    FormMainDeps deps_;
    bool reviewBanner_ = false;  // today's review is the panel in front
    std::unique_ptr<HelpWindow> help_;
    std::unique_ptr<ChooserFlow> chooser_;
    std::unique_ptr<ProgressRecorder> noProgress_;
    Session::Hearing sessionHeard_;  // 今日复习's count follows the child learning
    std::unique_ptr<Timer> TimerRegister;
    ClickableLabel* lblMyWebName = nullptr;
    ClickableLabel* lblMyWeb = nullptr;
    ClickableLabel* lblAD = nullptr;
    QLabel* lblBookUnit = nullptr;
};

}  // namespace ws
