// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/learnerwindow.h"

#include "controls/colours.h"
#include "controls/designfont.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ws {

namespace {
// Shows one large button per learner in a grid three wide and keeps the id of the one picked. The
// window filters its buttons' events, so key presses reach Key first: arrows go on to MoveFocus,
// Enter to Choose, and other keys to the usual handling. Choose and reject both set chosen_ before
// the dialog closes, so chosen() can be read after either result; with no learners it stays 0.
constexpr int kColumns = 3;
}

LearnerWindow::LearnerWindow(std::vector<Learner> learners, std::optional<qint64> lastChosen,
                             QWidget* parent)
    : QDialog(parent), learners_(std::move(learners)) {
    setObjectName("LearnerWindow");
    setWindowTitle(QStringLiteral("谁在学习？"));
    SetBackColor(this, colours::kBack);
    // The arrow keys move a mark a child sees at once.
    setStyleSheet(QStringLiteral("QPushButton:focus { border: 4px solid rgb(128, 0, 128); }"));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(QStringLiteral("请选择你的名字："), this);
    prompt->setFont(DesignFont(QStringLiteral("宋体"), 14));
    layout->addWidget(prompt);
    auto* grid = new QGridLayout;
    const QFont big = DesignFont(QStringLiteral("宋体"), 22);
    for (size_t i = 0; i < learners_.size(); ++i) {
        // An id that matches no learner leaves last_ at 0, the first button.
        if (lastChosen && learners_[i].id == *lastChosen) last_ = i;
        auto* b = new QPushButton(learners_[i].name, this);
        b->setObjectName(QStringLiteral("cmdLearner%1").arg(i));
        b->setFont(big);
        b->setMinimumSize(200, 80);
        b->setAutoDefault(false);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, i] { Choose(i); });
        // Index 4 lands in row 1, column 1.
        grid->addWidget(b, static_cast<int>(i) / kColumns, static_cast<int>(i) % kColumns);
        buttons.push_back(b);
    }
    layout->addLayout(grid);
    if (!learners_.empty()) {
        chosen_ = learners_[last_].id;
        buttons[last_]->setFocus();
    }
}

void LearnerWindow::Choose(size_t index) {
    if (index >= learners_.size()) return;
    chosen_ = learners_[index].id;
    accept();
}

void LearnerWindow::MoveFocus(int step) {
    if (buttons.empty()) return;
    int at = 0;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->hasFocus()) at = static_cast<int>(i);
    const int n = static_cast<int>(buttons.size());
    // In C++ % keeps the sign of a negative number, so n is added before the second %. With five
    // buttons, left from 0 gives (-1 + 5) % 5 = 4, and down from 4 gives 7 % 5 = 2.
    buttons[static_cast<size_t>(((at + step) % n + n) % n)]->setFocus();
}

bool LearnerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && Key(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool LearnerWindow::Key(int key) {
    // Up and down move by a whole grid row; when there is just one row they move by a single
    // button, like left and right.
    const int row = buttons.size() > kColumns ? kColumns : 1;
    switch (key) {
    case Qt::Key_Left:
        MoveFocus(-1);
        return true;
    case Qt::Key_Right:
        MoveFocus(1);
        return true;
    case Qt::Key_Up:
        MoveFocus(-row);
        return true;
    case Qt::Key_Down:
        MoveFocus(row);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i]->hasFocus()) Choose(i);
        return true;
    default:
        return false;
    }
}

// Escape or the close box: the learner chosen last goes on learning.
void LearnerWindow::reject() {
    if (!learners_.empty()) chosen_ = learners_[last_].id;
    QDialog::reject();
}

}  // namespace ws
