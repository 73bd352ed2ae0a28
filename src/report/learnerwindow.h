// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "谁在学习？": the learners' names as large buttons, asked at start when more than one
// child learns on this computer. The arrow keys move between them, Enter or a click
// chooses, and Escape (or closing) takes the learner chosen last. A whole class's names
// scroll within the screen, and typing a name's first characters (into "找名字", where an
// input method works) goes to the first name that begins so.

#include "progress/learnerlist.h"
#include "progress/progressstore.h"

#include <QDialog>

#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;
class QScrollArea;

namespace ws {

class LearnerWindow : public QDialog {
    Q_OBJECT
public:
    // `lastChosen`: the learner Escape takes and the focus starts on (the first without).
    LearnerWindow(std::vector<Learner> learners, std::optional<qint64> lastChosen,
                  QWidget* parent = nullptr);

    // From this many names on, the window offers "找名字".
    static constexpr size_t kFindFrom = 10;

    qint64 chosen() const { return chosen_; }
    std::vector<QPushButton*> buttons;
    QLineEdit* txtFind = nullptr;
    QScrollArea* names = nullptr;

protected:
    // The arrow keys and Enter, before the buttons' own focus moves see them.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    void Choose(size_t index);
    void MoveFocus(int step);
    bool Key(int key);
    void Find(const QString& typed);
    void Show(size_t index);

    std::vector<Learner> learners_;
    size_t last_ = 0;
    std::optional<size_t> found_;  // what "找名字" found
    qint64 chosen_ = 0;
};

}  // namespace ws
