// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/joinclasswindow.h"

#include "controls/colours.h"
#include "controls/designfont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ws {

// Asks which child uses this computer and keeps the answer for chosen(). The list and the name
// field exclude each other: editing one clears the other. The OK button and an activated list
// entry both end in Take, which accepts the dialog only when there is an answer; the later button
// rejects it with nothing chosen. Without a class list the same widgets are built, but the list
// stays hidden and the window shrinks to fit.
JoinClassWindow::JoinClassWindow(const QString& className, std::vector<ClassLearner> learners,
                                 QWidget* parent)
    : QDialog(parent), learners_(std::move(learners)) {
    setObjectName("JoinClassWindow");
    setWindowTitle(QStringLiteral("谁在学习？"));
    SetBackColor(this, colours::kBack);
    auto* layout = new QVBoxLayout(this);
    const QFont text = DesignFont(QStringLiteral("宋体"), 12);
    // Without the class's list (the server not reached yet) only a name can be written.
    auto* prompt = new QLabel(
        (learners_.empty() ? QStringLiteral("这台电脑加入了班级“%1”。谁在这台电脑上学习？请写上你的名字。"
                                            "这台电脑上已经有的成绩都算这个孩子的。")
                           : QStringLiteral("这台电脑加入了班级“%1”。谁在这台电脑上学习？请从班级名单里选出"
                                            "你的名字，或者写上新名字。这台电脑上已经有的成绩都算这个孩子的。"))
            .arg(className),
        this);
    prompt->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    prompt->setWordWrap(true);
    prompt->setFont(text);
    layout->addWidget(prompt);
    lstClass = new QListWidget(this);
    lstClass->setObjectName(QStringLiteral("lstClass"));
    lstClass->setFont(DesignFont(QStringLiteral("宋体"), 16));
    lstClass->setAccessibleName(QStringLiteral("班级名单"));
    // Names go in by the order of learners_ and the list is not sorted, so a row number is also an
    // index into learners_. Take relies on this.
    for (const ClassLearner& l : learners_) lstClass->addItem(l.name);
    lstClass->setVisible(!learners_.empty());
    layout->addWidget(lstClass);
    auto* row = new QHBoxLayout;
    auto* newLabel = new QLabel(QStringLiteral("新名字："), this);
    newLabel->setFont(text);
    txtNewName = new QLineEdit(this);
    txtNewName->setObjectName(QStringLiteral("txtNewName"));
    txtNewName->setFont(text);
    txtNewName->setMaxLength(20);
    newLabel->setBuddy(txtNewName);
    row->addWidget(newLabel);
    row->addWidget(txtNewName, 1);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdOk = new QPushButton(QStringLiteral("确定"), this);
    cmdLater = new QPushButton(QStringLiteral("以后再说"), this);
    for (QPushButton* b : {cmdOk, cmdLater}) {
        b->setFont(text);
        // Room around the caption also under the main window's bordered button style.
        b->setMinimumSize(b->sizeHint().width() + 24, b->sizeHint().height() + 8);
        buttons->addWidget(b);
    }
    // Enter in the name field presses this button.
    cmdOk->setDefault(true);
    layout->addLayout(buttons);
    // A name typed clears the list's choice, a choice in the list clears the typed name.
    connect(txtNewName, &QLineEdit::textEdited, this, [this] { lstClass->clearSelection(); });
    // Clearing the selection from the name field raises this signal too. Without the test for an
    // empty selection, the first letter typed would be wiped at once.
    connect(lstClass, &QListWidget::itemSelectionChanged, this, [this] {
        if (!lstClass->selectedItems().isEmpty()) txtNewName->clear();
    });
    connect(lstClass, &QListWidget::itemActivated, this, &JoinClassWindow::Take);
    connect(cmdOk, &QPushButton::clicked, this, &JoinClassWindow::Take);
    connect(cmdLater, &QPushButton::clicked, this, &QDialog::reject);
    if (learners_.empty()) {
        // The wrapped prompt's height depends on its width, so the width is set before the window
        // is fitted to its contents.
        setMinimumWidth(420);
        adjustSize();
    } else {
        resize(420, 480);
    }
    (learners_.empty() ? static_cast<QWidget*>(txtNewName) : lstClass)->setFocus();
}

// A typed name goes before a list choice, and blanks alone count as nothing typed. A new name
// carries a null uid, while a picked child is taken whole from learners_. With neither, the dialog
// stays open.
void JoinClassWindow::Take() {
    const QString typed = txtNewName->text().trimmed();
    const QList<QListWidgetItem*> picked = lstClass->selectedItems();
    if (!typed.isEmpty()) chosen_ = ClassLearner{QString(), typed};
    else if (!picked.isEmpty()) chosen_ = learners_[size_t(lstClass->row(picked.first()))];
    else return;
    accept();
}

}  // namespace ws
