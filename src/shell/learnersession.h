// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which child is learning. With one learner nothing is asked; with two or more the learner
// window asks after the first paint, and the title bar names the chosen child
// ("蓝桔英语单词听读 - NAME") while more than one exists. The choice is the session's (the
// recorder's), which every panel records for; this hears each change of it and names the
// child again.

#include "progress/learnerlist.h"
#include "progress/progressstore.h"
#include "progress/session.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace ws {

class ModalShower;
class ProgressRecorder;

class LearnerSession {
public:
    static QString Title(const std::vector<Learner>& learners, qint64 chosen);

    // `setTitle` receives the main window's title each time it changes. `carried` (may be
    // null) keeps the chosen learner across the runs of one process: a child who switched
    // packs is not asked again.
    LearnerSession(ProgressRecorder& recorder, ModalShower& modal,
                   std::function<void(const QString&)> setTitle, qint64* carried = nullptr);

    // Once the store is open: asks who is learning when more than one child does.
    void ChooseAtStart(QWidget* parent);

private:
    // After a change: the chosen one stays while they exist, else the first learns.
    void Heard();

    ProgressRecorder& recorder_;
    ModalShower& modal_;
    std::function<void(const QString&)> setTitle_;
    qint64* carried_;
    bool chosen_ = false;  // the start's choice is made: from then on a change is carried
    Session::Hearing hearing_;
};

}  // namespace ws
