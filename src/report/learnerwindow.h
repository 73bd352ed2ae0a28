// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "谁在学习？": the learners' names as large buttons, asked at start when more than one
// child learns on this computer. The arrow keys move between them, Enter or a click
// chooses, and Escape (or closing) takes the learner chosen last.

#include "progress/learnerlist.h"
#include "progress/progressstore.h"

#include <QDialog>

#include <optional>
#include <vector>

class QPushButton;

namespace ws {

class LearnerWindow : public QDialog {
    Q_OBJECT
public:
    // `lastChosen`: the learner Escape takes and the focus starts on (the first without).
    LearnerWindow(std::vector<Learner> learners, std::optional<qint64> lastChosen,
                  QWidget* parent = nullptr);

    qint64 chosen() const { return chosen_; }
    std::vector<QPushButton*> buttons;

protected:
    // The arrow keys and Enter, before the buttons' own focus moves see them.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void Choose(size_t index);
    void MoveFocus(int step);
    bool Key(int key);

    std::vector<Learner> learners_;
    size_t last_ = 0;
    qint64 chosen_ = 0;
};

}  // namespace ws
