// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A joined computer's sending while the window is up: started after the first paint, so
// start-up costs nothing; a server.conf that cannot be used is said once and the program
// goes on without the server. While the computer's first child is still the program's
// default "我", the first look at the server (or at the class's list kept here) asks who is
// learning, so no child of the class is sent by that name.

#include "progress/session.h"

#include <QString>

#include <memory>

class QWidget;

namespace ws {

class ModalShower;
class ProgressRecorder;
class Prompter;
class SyncWorker;

class ClassSync {
public:
    // `window`, `prompter` and `session` outlive this. When another child starts learning,
    // what the one before answered is sent at once, not at the next look.
    ClassSync(QWidget* window, const QString& storePath, Prompter& prompter,
              ProgressRecorder& progress, ModalShower& modal);
    ~ClassSync();

    bool joined() const { return joined_; }
    // The report's quiet mark: "已同步" or "未同步: N"; empty when not in a class.
    QString Mark() const;

private:
    void AskWhoIsLearning();

    QWidget* window_;
    QString storePath_, className_;
    Prompter& prompter_;
    ProgressRecorder& progress_;
    ModalShower& modal_;
    bool asked_ = false;
    bool askLater_ = false;  // another window was asking
    std::unique_ptr<SyncWorker> worker_;
    bool joined_ = false;
    Session::Hearing hearing_;
};

}  // namespace ws
