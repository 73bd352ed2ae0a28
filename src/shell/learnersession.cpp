// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/learnersession.h"

#include "platform/services.h"
#include "progress/learnerlist.h"
#include "progress/progressrecorder.h"
#include "report/learnerwindow.h"

#include <algorithm>
#include <memory>

namespace ws {

QString LearnerSession::Title(const std::vector<Learner>& learners, qint64 chosen) {
    QString title = QStringLiteral("蓝桔英语单词听读");
    if (learners.size() < 2) return title;
    const auto it = std::find_if(learners.begin(), learners.end(),
                                 [chosen](const Learner& l) { return l.id == chosen; });
    return it == learners.end() ? title : title + QStringLiteral(" - ") + it->name;
}

LearnerSession::LearnerSession(ProgressRecorder& recorder, ModalShower& modal,
                               std::function<void(const QString&)> setTitle, qint64* carried)
    : recorder_(recorder), modal_(modal), setTitle_(std::move(setTitle)), carried_(carried) {}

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
    if (known) {
        recorder_.SetLearner(*carried_);
    } else if (learners.size() >= 2) {
        LearnerWindow window(learners, store->learners().LastChosen(), parent);
        modal_.ShowModal(&window);
        recorder_.SetLearner(window.chosen());
        if (!reading) store->learners().MarkChosen(window.chosen());
    }
    if (!reading) return Refresh();
    if (recorder_.learner() == 0) recorder_.SetLearner(store->learners().First());
    if (carried_) *carried_ = recorder_.learner();
    if (setTitle_) setTitle_(Title(learners, recorder_.learner()));
}

void LearnerSession::Refresh() {
    ProgressStore* store = recorder_.store();
    if (!store) return;
    const std::vector<Learner> learners = store->learners().All();
    const bool known = std::any_of(learners.begin(), learners.end(), [this](const Learner& l) {
        return l.id == recorder_.learner();
    });
    if (!known) recorder_.SetLearner(store->learners().First());
    if (carried_) *carried_ = recorder_.learner();
    if (setTitle_) setTitle_(Title(learners, recorder_.learner()));
}

}  // namespace ws
