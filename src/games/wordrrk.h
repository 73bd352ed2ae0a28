// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The unit-test panel: every word of the unit asked once with four meanings to choose from,
// and a summary of how the unit's words sit.

#include "games/unittestround.h"
#include "progress/answerlog.h"
#include "progress/progressstore.h"

#include <QWidget>

#include <functional>

class QLabel;
class QGroupBox;
class QRadioButton;
class QPushButton;

namespace ws {

class ClickableLabel;
class ModuleDB2;
class ModulePlaySound;
class ProgressRecorder;
struct Services;

class WordRRK : public QWidget {
    Q_OBJECT
public:
    WordRRK(ModuleDB2& db, ModulePlaySound& sound, ProgressRecorder& progress,
            const Services& services, QWidget* parent = nullptr);

    // A fresh test over the unit's words (each press of the main window's test button).
    void StartTest();
    void optAns_Click(int index);
    void cmdNext_Click();
    void Command1_Click();  // the results, in a modal window
    void Command2_Click();  // ends the test: the reader comes to the front
    void imgSound_Click();

    // What Command2 does; the main window sets it.
    std::function<void()> onExit;
    const UnitTestRound& round() const { return round_; }
    // The text the results window shows.
    QString ResultsText() const;

    QLabel* lblNumber = nullptr;
    QLabel* lblTestWord = nullptr;
    ClickableLabel* imgSound = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* optAns[6] = {};
    QLabel* lblAns = nullptr;
    QLabel* lblVerdict = nullptr;  // a green tick or a red cross beside the choice
    QPushButton* cmdNext = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

private:
    void ShowQuestion();
    void ShowVerdict(int index, bool right);

    ModuleDB2& db_;
    ModulePlaySound& sound_;
    ProgressRecorder& progress_;
    const Services& services_;
    UnitTestRound round_;
    ProgressRound progressRound_;
};

}  // namespace ws
