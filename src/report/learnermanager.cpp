// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/learnermanager.h"

#include "controls/colours.h"
#include "controls/designfont.h"
#include "controls/dialogs.h"
#include "controls/twips.h"
#include "progress/learnerlist.h"
#include "progress/learnername.h"
#include "report/learnerwindow.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace ws {

// Lists the learners of this computer and lets them be added, renamed, removed or chosen. Each
// edit runs the same way: ask through a replaceable callback, change the learner list, let Told
// explain a refusal, then refill the list and call the session's ChangeLearner. The list is
// rebuilt from the store after an edit, so its rows hold no state beyond a name and an id. Two
// children matter here and may differ: the selected one, which the buttons act on, and the
// learning one, which the session holds.
LearnerManager::LearnerManager(LearnerList& learners, Session& session, QWidget* parent)
    : QDialog(parent), learners_(learners), session_(session) {
    setObjectName("LearnerManager");
    setWindowTitle(QStringLiteral("孩子"));
    SetBackColor(this, colours::kBack);
    setFont(DesignFont(QStringLiteral("宋体"), 12));
    resize(420, 340);
    auto* layout = new QHBoxLayout(this);
    lstLearners = new QListWidget(this);
    lstLearners->setObjectName("lstLearners");
    lstLearners->setAccessibleName(QStringLiteral("孩子"));
    layout->addWidget(lstLearners, 1);
    auto* column = new QVBoxLayout;
    cmdAdd = new QPushButton(QStringLiteral("添加…"), this);
    cmdRename = new QPushButton(QStringLiteral("改名…"), this);
    cmdRemove = new QPushButton(QStringLiteral("删除…"), this);
    cmdChoose = new QPushButton(QStringLiteral("选这个孩子"), this);
    cmdChoose->setObjectName("cmdChoose");
    cmdClose = new QPushButton(QStringLiteral("关闭"), this);
    for (QPushButton* b : {cmdAdd, cmdRename, cmdRemove, cmdChoose, cmdClose}) {
        // Keeps Enter in the list from pressing one of these buttons.
        b->setAutoDefault(false);
        // The chooser's buttons, grown where a caption needs it.
        b->setMinimumSize(TwipsRect(0, 0, 1335, 435).size().expandedTo(b->sizeHint()));
        column->addWidget(b);
    }
    column->addStretch();
    layout->addLayout(column);
    connect(cmdAdd, &QPushButton::clicked, this, &LearnerManager::cmdAdd_Click);
    connect(cmdRename, &QPushButton::clicked, this, &LearnerManager::cmdRename_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &LearnerManager::cmdRemove_Click);
    connect(cmdChoose, &QPushButton::clicked, this, &LearnerManager::cmdChoose_Click);
    connect(lstLearners, &QListWidget::currentRowChanged, this,
            [this] { cmdChoose->setEnabled(Selected() != 0 && Selected() != Learning()); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);

    // These four are the default callbacks, and a caller may replace them once the window is
    // built. A cancelled question gives no value, which differs from an empty name confirmed with
    // OK: that one still goes on to the learner list to be judged.
    askName = [this](const QString& title, const QString& current) -> std::optional<QString> {
        bool ok = false;
        const QString name = QInputDialog::getText(
            this, title, QStringLiteral("名字（1 到 %1 个字）：").arg(kLearnerNameMax),
            QLineEdit::Normal, current, &ok);
        if (!ok) return std::nullopt;
        return name;
    };
    confirm = [this](const QString& text) {
        return ShowMessageBox(text, windowTitle(), PromptButtons::YesNoKeep, PromptIcon::Question) ==
               PromptAnswer::Yes;
    };
    tell = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
    askWhoLearns = [this](const std::vector<Learner>& learners) {
        // No last choice is passed, since the child who was learning has just been removed.
        LearnerWindow window(learners, std::nullopt, this);
        window.exec();
        return window.chosen();
    };
    // Comes last because Fill selects a row and sets the state of buttons made above.
    Fill(Learning());
}

void LearnerManager::Fill(qint64 select) {
    lstLearners->clear();
    const std::vector<Learner> learners = learners_.All();
    for (const Learner& l : learners) {
        auto* item = new QListWidgetItem(l.name, lstLearners);
        // The id travels with the row, so the selected child is found by id and not by name or
        // position.
        item->setData(Qt::UserRole, l.id);
        if (l.id == select) lstLearners->setCurrentItem(item);
    }
    // If `select` is not in the list, the first row is taken, so the buttons have a child to act
    // on whenever there is one.
    if (!lstLearners->currentItem() && lstLearners->count() > 0) lstLearners->setCurrentRow(0);
    // With one learner left there is nobody to remove; LastLearner in Told covers a refusal by the
    // list itself.
    cmdRemove->setEnabled(learners.size() > 1);
    cmdChoose->setEnabled(Selected() != 0 && Selected() != Learning());
}

// 0 stands for no selection, and the click handlers return on it.
qint64 LearnerManager::Selected() const {
    const QListWidgetItem* item = lstLearners->currentItem();
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

QString LearnerManager::SelectedName() const {
    const QListWidgetItem* item = lstLearners->currentItem();
    return item ? item->text() : QString();
}

// True when the edit was done; else the child's parent is told why.
bool LearnerManager::Told(LearnerEdit edit, const QString& name) {
    switch (edit) {
    case LearnerEdit::Done:
        return true;
    case LearnerEdit::BadName:
        tell(QStringLiteral("名字要有 1 到 %1 个字。").arg(kLearnerNameMax));
        break;
    case LearnerEdit::NameTaken:
        // The name is shown without the blanks around it.
        tell(QStringLiteral("已经有叫“%1”的孩子了。").arg(name.trimmed()));
        break;
    case LearnerEdit::LastLearner:
        tell(QStringLiteral("至少要留下一个孩子。"));
        break;
    case LearnerEdit::Failed:
        tell(QStringLiteral("成绩记录无法修改。"));
        break;
    }
    return false;
}

void LearnerManager::cmdAdd_Click() {
    const auto name = askName(QStringLiteral("添加孩子"), QString());
    if (!name) return;
    qint64 id = 0;
    if (!Told(learners_.Add(*name, &id), *name)) return;
    // Selects the new child but does not make them the learning one; that takes cmdChoose.
    Fill(id);
    session_.ChangeLearner(session_.learner());  // the title names the child once there are two
}

void LearnerManager::cmdRename_Click() {
    const qint64 id = Selected();
    if (id == 0) return;
    const auto name = askName(QStringLiteral("改名"), SelectedName());
    if (!name) return;
    if (!Told(learners_.Rename(id, *name), *name)) return;
    // The id outlasts the new name, so the same child stays selected.
    Fill(id);
    session_.ChangeLearner(session_.learner());
}

void LearnerManager::cmdRemove_Click() {
    const qint64 id = Selected();
    if (id == 0) return;
    const QString name = SelectedName();
    // Counted before the question, so that the parent sees how much would be lost: with 12 answers
    // the text names 12 records, with none it says there are none yet.
    const qint64 answers = learners_.AnswerCount(id);
    const QString what = answers > 0 ? QStringLiteral("他的 %1 条答题记录都会删除。").arg(answers)
                                     : QStringLiteral("他还没有答题记录。");
    if (!confirm(QStringLiteral("删除孩子“%1”吗？\n\n%2这不能撤销。").arg(name, what))) return;
    // Must be read before Remove, because Learning() looks the session's learner up in the list
    // this child is about to leave.
    const bool learning = id == Learning();
    if (!Told(learners_.Remove(id), name)) return;
    if (!learning) {
        Fill(Learning());
        session_.ChangeLearner(session_.learner());
        return;
    }
    // The child who was learning is gone: the next one says who they are, unless one is left.
    const std::vector<Learner> left = learners_.All();
    // With two or more left the question is asked; with one left, or an answer of 0, the first in
    // the list goes on. This needs at least one learner to remain, as left.front() is read.
    const qint64 next = left.size() > 1 ? askWhoLearns(left) : 0;
    Choose(next != 0 ? next : left.front().id);
}

void LearnerManager::cmdChoose_Click() {
    if (const qint64 id = Selected(); id != 0) Choose(id);
}

// The session changes before Fill, which compares the selection with Learning(). The other way
// round, cmdChoose would stay enabled for the child just chosen.
void LearnerManager::Choose(qint64 learner) {
    learners_.MarkChosen(learner);
    session_.ChangeLearner(learner);
    Fill(learner);
}

}  // namespace ws
