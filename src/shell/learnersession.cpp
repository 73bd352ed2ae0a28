// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/learnersession.h"

#include "platform/services.h"
#include "progress/learnerlist.h"
#include "progress/progressrecorder.h"
#include "report/learnerwindow.h"

#include <algorithm>
#include <memory>

namespace ws {

// Keeps the recorder's learner, the window title and the carried choice in step. ChooseAtStart
// settles who is learning, from the carried choice or by asking, and Refresh repeats the check
// after the learners have changed. Both end by writing the result to the carried value and the
// title. Without a store neither does anything.
QString LearnerSession::Title(const std::vector<Learner>& learners, qint64 chosen) {
    QString title = QStringLiteral("蓝桔英语单词听读");
    if (learners.size() < 2) return title;
    const auto it = std::find_if(learners.begin(), learners.end(),
                                 [chosen](const Learner& l) { return l.id == chosen; });
    // An id that is not in the list gives the plain title.
    return it == learners.end() ? title : title + QStringLiteral(" - ") + it->name;
}

LearnerSession::LearnerSession(ProgressRecorder& recorder, ModalShower& modal,
                               std::function<void(const QString&)> setTitle, qint64* carried)
    : recorder_(recorder),
      modal_(modal),
      setTitle_(std::move(setTitle)),
      carried_(carried),
      hearing_(recorder.session().Listen([this](const SessionValue&) { Heard(); })) {}

void LearnerSession::ChooseAtStart(QWidget* parent) {
    ProgressStore* store = recorder_.store();
    // A store another program holds is still read (its answers wait): the child is asked
    // all the same, and the choice is marked next time.
    std::unique_ptr<ProgressStore> reading;
    if (!store && recorder_.usable() && recorder_.problem() == StoreProblem::Busy) {
        reading = std::make_unique<ProgressStore>(recorder_.target());
        if (reading->OpenReadOnly()) store = reading.get();
    }
    if (!store) return;
    const std::vector<Learner> learners = store->learners().All();
    const bool known = carried_ && std::any_of(learners.begin(), learners.end(),
                                               [this](const Learner& l) { return l.id == *carried_; });
    Session& session = recorder_.session();
    chosen_ = true;
    qint64 chosen = session.learner() > 0 ? session.learner() : store->learners().First();
    if (known) {
        chosen = *carried_;
    } else if (learners.size() >= 2) {
        LearnerWindow window(learners, store->learners().LastChosen(), parent);
        modal_.ShowModal(&window);
        chosen = window.chosen();
        if (!reading) store->learners().MarkChosen(chosen);
    }
    session.ChangeLearner(chosen);
    if (!reading) return;
    // A busy store: Heard() has no store to name the child from, the read-only one does.
    if (carried_) *carried_ = chosen;
    if (setTitle_) setTitle_(Title(learners, chosen));
}

void LearnerSession::Heard() {
    ProgressStore* store = recorder_.store();
    // The store's opening names its first learner before the child was asked.
    if (!store || !chosen_) return;
    Session& session = recorder_.session();
    const std::vector<Learner> learners = store->learners().All();
    const bool known = std::any_of(learners.begin(), learners.end(), [&session](const Learner& l) {
        return l.id == session.learner();
    });
    if (!known) return session.ChangeLearner(store->learners().First());
    if (carried_) *carried_ = session.learner();
    if (setTitle_) setTitle_(Title(learners, session.learner()));
}

}  // namespace ws
