// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recognise-the-word quiz: an English word of the game list, four Chinese meanings
// (one right) and "不知道答案"; a choice shows the right meaning and a right/wrong picture,
// and a wrong meaning speaks the word. OK asks about another unfamiliar word. Closing
// hides the window; the game destroys it and prepares a fresh one for the next question.

#include "games/quizdraw.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ws {

class AppFolder;
class ClickableLabel;
class ModuleDB2;
class ModulePlaySound;
struct Services;

class FormRRK : public QDialog {
    Q_OBJECT
public:
    static constexpr int kOptions = 6;
    static constexpr int kDontKnow = 4;
    static constexpr int kHiddenOption = 5;

    FormRRK(ModuleDB2& db, ModulePlaySound& sound, const AppFolder& folder,
            const Services& services, QWidget* parent = nullptr);
    ~FormRRK() override;

    int16_t GetTestWord();
    // Prepares the question about GameWords[wordIndex]; usable before the window is shown.
    // An index outside the list changes nothing. Always returns false.
    bool SetTestWord(int16_t wordIndex);
    // A new question about an unfamiliar word; true (and nothing changed) when none is left.
    bool GetAnsWord();

    int16_t TestIndex() const { return testIndex_; }
    const QuizDraw::Places& ChoiceIndex() const { return choiceIndex_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void MakeQuestion(int16_t wordIndex);
    void cmdNext_Click();
    void optAns_Click(int index);
    void imgSound_Click();
    void ShowResult(bool right);
    QString ChineseAt(int index) const;

    ModuleDB2& db_;
    ModulePlaySound& sound_;
    const AppFolder& folder_;
    QuizDraw draw_;

    int16_t testIndex_ = 0;
    QuizDraw::Places choiceIndex_{0, 0, 0, 0};
    bool prepared_ = false;

    QLabel* lblTestWord_ = nullptr;
    ClickableLabel* imgSound_ = nullptr;
    QGroupBox* Frame1_ = nullptr;
    std::array<QRadioButton*, kOptions> optAns_{};
    QLabel* lblAns_ = nullptr;
    QLabel* imgResult_ = nullptr;
    QPushButton* cmdNext_ = nullptr;
};

}  // namespace ws
