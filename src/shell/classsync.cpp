// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/classsync.h"

#include "classserver/serverconfig.h"
#include "classserver/syncworker.h"
#include "platform/services.h"
#include "progress/learnerlist.h"
#include "progress/outbox.h"
#include "progress/progressrecorder.h"
#include "progress/progressstore.h"
#include "report/joinclasswindow.h"
#include "shell/afterfirstpaint.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>

namespace ws {

ClassSync::ClassSync(QWidget* window, const QString& storePath, Prompter& prompter,
                     ProgressRecorder& progress, ModalShower& modal)
    : window_(window), storePath_(storePath), prompter_(prompter), progress_(progress), modal_(modal) {
    Session& session = progress.session();
    QString error;
    const std::optional<ServerConfig> config = ServerConfig::LoadDefault(&error);
    if (!config) {
        if (!error.isEmpty())
            new AfterFirstPaint(window, {[&prompter, error] {
                                    prompter.Ask(error, QStringLiteral("蓝桔英语"), PromptButtons::Ok,
                                                 PromptIcon::Information);
                                }});
        return;
    }
    joined_ = true;
    className_ = config->className;
    worker_ = std::make_unique<SyncWorker>(*config, storePath);
    // On the window's thread, once the sending thread has looked (the class's list kept).
    QObject::connect(worker_.get(), &SyncWorker::StateChanged, window,
                     [this](qint64, bool, const QString&) { AskWhoIsLearning(); });
    new AfterFirstPaint(window, {[this] { worker_->Start(); }});
    hearing_ = session.Listen([this](const SessionValue&) {
        worker_->SendNow();
        if (askLater_) AskWhoIsLearning();
    });
}

ClassSync::~ClassSync() = default;

void ClassSync::AskWhoIsLearning() {
    ProgressStore* store = progress_.store();
    if (asked_ || !store) return;
    // Not over another question (who is learning at start, a message): once it is answered.
    askLater_ = QApplication::activeModalWidget() != nullptr;
    if (askLater_) {
        QTimer::singleShot(1000, window_, [this] {
            if (askLater_) AskWhoIsLearning();
        });
        return;
    }
    std::optional<Learner> first;
    for (const Learner& l : store->learners().All())
        if (l.name == ProgressStore::FirstLearnerName()) first = l;
    if (!first) return;
    asked_ = true;
    std::vector<ClassLearner> listed;
    {
        Outbox outbox(storePath_);
        QString error;
        if (outbox.Open(&error)) listed = outbox.ClassLearners();
    }
    // The default name is no child of the class.
    std::erase_if(listed, [](const ClassLearner& l) { return l.name == ProgressStore::FirstLearnerName(); });
    JoinClassWindow ask(className_, listed, window_);
    modal_.ShowModal(&ask);
    if (ask.result() != QDialog::Accepted || !ask.chosen()) return;
    const LearnerEdit done = store->learners().Become(first->id, ask.chosen()->uid, ask.chosen()->name);
    if (done != LearnerEdit::Done) {
        prompter_.Ask(done == LearnerEdit::NameTaken ? QStringLiteral("已经有叫“%1”的孩子了。").arg(ask.chosen()->name)
                      : done == LearnerEdit::BadName ? QStringLiteral("名字要有 1 到 20 个字。")
                                                     : QStringLiteral("成绩记录无法写入，下次启动时再问。"),
                      QStringLiteral("蓝桔英语"), PromptButtons::Ok, PromptIcon::Information);
        asked_ = false;
        return;
    }
    // Heard by the title, the report and the sending thread.
    progress_.session().ChangeLearner(first->id);
}

QString ClassSync::Mark() const { return worker_ ? worker_->Mark() : QString(); }

}  // namespace ws
