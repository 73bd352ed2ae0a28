// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dictation panel ("单词听写"): every word of the unit once, spoken with its Chinese
// meaning shown; the child types the English. Two tries, then the right spelling. The
// round lives in DictationRound; this class shows it and forwards events.

#include "games/dictationround.h"
#include "progress/answerlog.h"
#include "progress/progressstore.h"
#include "review/reviewsession.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ws {

class AppFolder;
class ClickableLabel;
class ModuleDB2;
class ModulePlaySound;
class ProgressRecorder;
class Timer;
class TodaysReview;
class mdu_MyCrypto;
struct Services;

class WordWrite : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 255;
    static constexpr int kNextWordDelayMs = 800;  // the tick stays up this long

    WordWrite(ModuleDB2& db, ModulePlaySound& sound, const AppFolder& folder,
              mdu_MyCrypto& crypto, ProgressRecorder& progress, const Services& services,
              QWidget* parent = nullptr);
    ~WordWrite() override;

    // A fresh round over the unit's words (each press of the main window's button).
    void StartDictation();
    // Today's review ("今日复习"): the due words, most overdue first, asked as dictation; with
    // none due the child is told when the next ones are. Without SetReview, no review.
    void SetReview(TodaysReview* review);
    void StartReview();
    void cmdReview_Click() { StartReview(); }
    void UpdateReviewButton();
    bool reviewing() const { return reviewing_; }
    void cmdCheck_Click();
    void cmdDontKnow_Click();
    void cmdNext_Click();
    void Command1_Click();  // the results, in a modal window
    void Command2_Click();  // ends the round: the reader comes to the front
    void imgSound_Click();

    std::function<void()> onExit;
    // Whether today's review is what the panel in front asks: the banner says so.
    std::function<void(bool reviewShown)> onReviewShown;
    const DictationRound& round() const { return round_; }
    QString ResultsText() const;
    QString CountsText() const;

    QLabel* lblPrompt = nullptr;
    QLabel* lblNumber = nullptr;
    QLabel* lblChinese = nullptr;
    ClickableLabel* imgSound = nullptr;
    QLineEdit* txtAnswer = nullptr;
    QLabel* lblTick = nullptr;
    QLabel* lblMark = nullptr;
    QLabel* imgHint = nullptr;
    QLabel* lblCounts = nullptr;
    QPushButton* cmdCheck = nullptr;
    QPushButton* cmdDontKnow = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* cmdReview = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowWord();
    void ShowHint();
    // The word is right or missed: it is counted, recorded, and the input waits for the next.
    void WordDecided(const Answer& answer);
    void NextTimer_Timer();
    void EnableInput(bool on);
    void SetReviewing(bool on);

    ModuleDB2& db_;
    ModulePlaySound& sound_;
    const AppFolder& folder_;
    mdu_MyCrypto& crypto_;
    ProgressRecorder& progress_;
    const Services& services_;
    DictationRound round_;
    ProgressRound progressRound_;
    TodaysReview* review_ = nullptr;
    bool reviewing_ = false;
    std::optional<ReviewSession> reviewSession_;  // decides where a review's answers go
    std::unique_ptr<Timer> nextTimer_;
};

}  // namespace ws
