// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/learnerwindow.h"

#include "controls/colours.h"
#include "controls/designfont.h"

#include <algorithm>

#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace ws {

namespace {
// Shows a button for each learner in a scrolling grid and keeps the id of the one picked.
// learners_ and buttons run in step, so one index means the same child in both, and last_ and
// found_ are such indexes. Keys reach eventFilter before the widgets see them: on a name, arrows
// move the focus, Enter chooses and a printable character starts a search; in the find box, Enter
// chooses the name found. Choosing accepts the dialog, while rejecting it falls back to the
// learner chosen last.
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
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setFont(DesignFont(QStringLiteral("宋体"), 14));
    txtFind->setPlaceholderText(QStringLiteral("找名字：打出名字的头几个字"));
    txtFind->setAccessibleName(QStringLiteral("找名字"));
    txtFind->installEventFilter(this);
    // The box is created even when hidden, because the filter and the size sums below use it.
    txtFind->setVisible(learners_.size() >= kFindFrom);
    connect(txtFind, &QLineEdit::textEdited, this, &LearnerWindow::Find);
    layout->addWidget(txtFind);
    auto* page = new QWidget;
    SetBackColor(page, colours::kBack);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    const QFont big = DesignFont(QStringLiteral("宋体"), 22);
    for (size_t i = 0; i < learners_.size(); ++i) {
        // A last choice that is no longer among the learners leaves last_ unchanged.
        if (lastChosen && learners_[i].id == *lastChosen) last_ = i;
        auto* b = new QPushButton(learners_[i].name, page);
        b->setObjectName(QStringLiteral("cmdLearner%1").arg(i));
        b->setFont(big);
        b->setMinimumSize(200, 80);
        // Otherwise the focused name would become the dialog's default button by itself and blur
        // the mark that Find sets.
        b->setAutoDefault(false);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, i] { Choose(i); });
        // Fills row by row: index 4 lands in row 1, column 1.
        grid->addWidget(b, static_cast<int>(i) / kColumns, static_cast<int>(i) % kColumns);
        buttons.push_back(b);
    }
    names = new QScrollArea(this);
    names->setObjectName(QStringLiteral("names"));
    names->setFrameShape(QFrame::NoFrame);
    names->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    names->setWidgetResizable(true);
    names->setWidget(page);
    SetBackColor(names->viewport(), colours::kBack);
    layout->addWidget(names);
    // As tall as the names need, but never past the screen: the rest scrolls.
    const QSize need = page->sizeHint();
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The prompt, the find box, the margins and a window manager's title bar.
    constexpr int kAround = 160;
    const int high = std::min(need.height(), room.height() - kAround - (txtFind->isVisible() ? txtFind->sizeHint().height() : 0));
    // The horizontal bar is switched off, so the width must hold the grid and the vertical bar
    // beside it. A height of 80 keeps at least one button in view on a very low screen.
    names->setMinimumSize(need.width() + names->verticalScrollBar()->sizeHint().width(), std::max(high, 80));
    names->setMaximumHeight(need.height());
    if (!learners_.empty()) {
        // A choice stands from the start, and the focus on its button lets Enter confirm it at
        // once.
        chosen_ = learners_[last_].id;
        buttons[last_]->setFocus();
    }
}

// Where the names lie is known once the window is laid out.
void LearnerWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Forces the pending layout now. Otherwise the buttons might not have their final places yet,
    // and scrolling to one would go by old positions.
    layout()->activate();
    names->widget()->adjustSize();
    Show(found_.value_or(last_));
}

void LearnerWindow::Show(size_t index) {
    if (index < buttons.size()) names->ensureWidgetVisible(buttons[index], 0, 10);
}

// The first name that begins with what was typed, ignoring case and blanks around it.
void LearnerWindow::Find(const QString& typed) {
    const QString prefix = typed.trimmed();
    if (prefix.isEmpty()) return;
    // The first match in list order wins, so with several names on the same prefix more letters
    // are needed to reach a later one.
    for (size_t i = 0; i < learners_.size(); ++i)
        if (learners_[i].name.startsWith(prefix, Qt::CaseInsensitive)) {
            Show(i);
            // The mark moves there; typing goes on in the find box.
            for (QPushButton* b : buttons) b->setDefault(false);
            // The default button serves as the mark, since the focus stays in the find box. Enter
            // there goes by found_, set next, and not by this button.
            buttons[i]->setDefault(true);
            found_ = i;
            return;
        }
}

void LearnerWindow::Choose(size_t index) {
    if (index >= learners_.size()) return;
    chosen_ = learners_[index].id;
    accept();
}

void LearnerWindow::MoveFocus(int step) {
    if (buttons.empty()) return;
    // If no name has the focus, the move counts from the first.
    int at = 0;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->hasFocus()) at = static_cast<int>(i);
    const int n = static_cast<int>(buttons.size());
    // The remainder of a negative number is negative in C++, so n is added before the second %.
    // With 7 names, going up a row from index 1 gives -2, then 5, which wraps to the end.
    const auto next = static_cast<size_t>(((at + step) % n + n) % n);
    buttons[next]->setFocus();
    Show(next);
}

bool LearnerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == txtFind) {
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (found_) Choose(*found_);
            // Enter is swallowed even when nothing was found, so it doesn't go on to the dialog
            // and press a default button.
            return true;
        case Qt::Key_Down:
        case Qt::Key_Up:
            // Moves from the box to the name found, where the arrow keys then walk the grid.
            if (found_) buttons[*found_]->setFocus();
            return true;
        default:
            return QDialog::eventFilter(watched, event);
        }
    }
    // Arrows and Enter are handled first, so only what they leave can count as typing.
    if (Key(key->key())) return true;
    // A letter typed on a name starts finding one.
    const QString text = key->text();
    if (txtFind->isVisible() && !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace()) {
        txtFind->setFocus();
        txtFind->setText(txtFind->text() + text);
        // setText() does not raise textEdited, so the search has to be called by hand here.
        Find(txtFind->text());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool LearnerWindow::Key(int key) {
    // Up to three names fit in one row, where Up and Down step by one like Left and Right. With
    // more, they step a whole row of three.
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
    // Resets the choice, so the caller gets the last learner's id however the dialog was left
    // without choosing.
    if (!learners_.empty()) chosen_ = learners_[last_].id;
    QDialog::reject();
}

}  // namespace ws
