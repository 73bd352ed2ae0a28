// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "孩子": the learners of this computer, from the report window. Add and rename ask for a
// name (1 to 20 characters, unique); remove asks first and removes that child's records,
// nothing else; the last learner cannot be removed. "选这个孩子" makes the selected child the
// one learning, at once; removing the child who is learning asks who learns next. Every
// edit goes through the store's learner list, and the session hears each.

#include "progress/learnerlist.h"
#include "progress/session.h"

#include <QDialog>

#include <functional>
#include <optional>

class QListWidget;
class QPushButton;

namespace ws {

class LearnerManager : public QDialog {
    Q_OBJECT
public:
    // `learners` are an open store's; both outlive the window.
    LearnerManager(LearnerList& learners, Session& session, QWidget* parent = nullptr);

    void cmdAdd_Click();
    void cmdRename_Click();
    void cmdRemove_Click();
    void cmdChoose_Click();

    // Asks for a name (`current` to start from); none for cancelled. Tests answer it.
    std::function<std::optional<QString>(const QString& title, const QString& current)> askName;
    // Asks a yes-or-no question.
    std::function<bool(const QString& text)> confirm;
    // Tells why something could not be done.
    std::function<void(const QString& text)> tell;
    // Asks who learns next among `learners` ("谁在学习？"); the chosen learner's id.
    std::function<qint64(const std::vector<Learner>& learners)> askWhoLearns;

    QListWidget* lstLearners = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdRename = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdChoose = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    void Fill(qint64 select);
    qint64 Selected() const;
    QString SelectedName() const;
    bool Told(LearnerEdit edit, const QString& name);
    qint64 Learning() const { return learners_.Id(session_.learner()); }
    void Choose(qint64 learner);

    LearnerList& learners_;
    Session& session_;
};

}  // namespace ws
