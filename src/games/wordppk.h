// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The word-arrange game panel ("单词排排看"): the letter tiles of a game word scattered over
// the panel, picked up and put down until they read the word from left to right, against a
// clock of 8 s per letter. A word solved without the hint is marked familiar and not drawn
// again this round. The quiz comes before every new word; the tip window on a hint and on
// success. The board itself lives in PpkBoard; this class draws it and forwards events.

#include "games/ppkboard.h"
#include "games/ppkround.h"
#include "platform/services.h"
#include "progress/answerlog.h"
#include "progress/progressstore.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class QLabel;

namespace ws {

class AppFolder;
class ClickableLabel;
class FormRRK;
class HelpWindow;
class ModuleDB2;
class ModulePlaySound;
class PpkTile;
class ProgressRecorder;
class mdu_MyCrypto;

class WordPPK : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClockIntervalMs = PpkRound::kTickMs;
    static constexpr int kTicksPerLetter = PpkRound::kTicksPerLetter;

    WordPPK(ModuleDB2& db, ModulePlaySound& sound, const AppFolder& folder, mdu_MyCrypto& crypto,
            HelpWindow& help, ProgressRecorder& progress, const Services& services,
            QWidget* parent = nullptr);
    ~WordPPK() override;

    void InitGamePPK();
    void RandWord(const QString& word);
    void ShowWord(const QString& word);
    bool IsComplete() const;
    bool IsCorrectWord() const;
    int16_t GetTestWord();
    // 1 when the put-down solved the word and play moved on, else 0.
    int16_t IsOK();

    const QString& GameWord() const { return round_.Word(); }
    const QString& GameWordChinese() const { return round_.Chinese(); }
    int16_t GameWordIndex() const { return round_.WordIndex(); }
    int16_t TipCount() const { return round_.TipCount(); }
    int16_t BackgroundNumber() const { return backgroundNumber_; }
    const PpkBoard& Board() const { return board_; }
    int16_t PickedTile() const { return pickedTile_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The board by keys: the arrows pick a tile (or move the one lifted), Space lifts and
    // drops it as a click does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void NextWord();
    void RecordSolved();
    void ShowQuiz();
    void LoadBackground();
    void MoveCarriedTile(int16_t index, float x, float y);
    void ShowNoWords();
    void RemoveTiles();
    void PlaceTileWidgets();
    void SetTimeCaption(const QString& caption);

    void picChar_MouseDown(int16_t index, Qt::MouseButton button, float x, float y);
    void picChar_MouseMove(int16_t index, float x, float y);
    void UserControl_MouseMove(float x, float y);
    void UserControl_Click();
    void UserControl_DblClick();
    void cmdTip_Click();
    void imgHelp_Click();
    void imgAudio_Click();
    void timerRemain_Timer();

    float PanelWidth() const;
    float PanelHeight() const;

    ModuleDB2& db_;
    ModulePlaySound& sound_;
    const AppFolder& folder_;
    mdu_MyCrypto& crypto_;
    HelpWindow& help_;
    ProgressRecorder& progress_;
    Services services_;

    PpkRound round_;
    PpkBoard board_;
    int16_t pickedTile_ = 0;  // the tile the keyboard picked, 0 for none
    void PickTile(int16_t index);
    int16_t backgroundNumber_ = 1;
    bool pressedHere_ = false;
    QImage background_;

    PpkTile* template_ = nullptr;
    std::vector<PpkTile*> tiles_;
    QLabel* lblTime_ = nullptr;
    QLabel* Label1_ = nullptr;
    ClickableLabel* cmdTip_ = nullptr;
    ClickableLabel* imgHelp_ = nullptr;
    ClickableLabel* imgAudio_ = nullptr;
    QLabel* lblNoWord_ = nullptr;
    std::unique_ptr<Timer> timerRemain_;
    std::unique_ptr<FormRRK> quiz_;
    ProgressRound progressRound_;
};

}  // namespace ws
