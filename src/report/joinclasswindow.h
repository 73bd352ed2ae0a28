// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "谁在这台电脑上学习？", asked once when a computer joins a class: the class's list of
// children (typing a name's first characters goes to it), or a new name. The answers kept
// so far become that child's.

#include "progress/outbox.h"

#include <QDialog>

#include <optional>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace ws {

class JoinClassWindow : public QDialog {
    Q_OBJECT
public:
    JoinClassWindow(const QString& className, std::vector<ClassLearner> learners,
                    QWidget* parent = nullptr);

    // Once accepted: the child chosen from the list (with its uid), or a new name (no uid).
    std::optional<ClassLearner> chosen() const { return chosen_; }

    QListWidget* lstClass = nullptr;
    QLineEdit* txtNewName = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdLater = nullptr;

private:
    void Take();

    std::vector<ClassLearner> learners_;
    std::optional<ClassLearner> chosen_;
};

}  // namespace ws
