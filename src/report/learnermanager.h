// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "孩子": the learners of this computer, from the report window. Add and rename ask for a
// name (1 to 20 characters, unique); remove asks first and removes that child's records,
// nothing else. The last learner cannot be removed.

#include "progress/learnerlist.h"
#include "progress/progressstore.h"

#include <QDialog>

#include <functional>
#include <optional>

class QListWidget;
class QPushButton;

namespace ws {

class ProgressRecorder;

class LearnerManager : public QDialog {
    Q_OBJECT
public:
    // `recorder` is open (its store() not null) and outlives the window.
    explicit LearnerManager(ProgressRecorder& recorder, QWidget* parent = nullptr);

    void cmdAdd_Click();
    void cmdRename_Click();
    void cmdRemove_Click();

    // Asks for a name (`current` to start from); none for cancelled. Tests answer it.
    std::function<std::optional<QString>(const QString& title, const QString& current)> askName;
    // Asks a yes-or-no question.
    std::function<bool(const QString& text)> confirm;
    // Tells why something could not be done.
    std::function<void(const QString& text)> tell;

    QListWidget* lstLearners = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdRename = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    void Fill(qint64 select);
    qint64 Selected() const;
    QString SelectedName() const;
    bool Told(LearnerEdit edit, const QString& name);

    ProgressRecorder& recorder_;
};

}  // namespace ws
