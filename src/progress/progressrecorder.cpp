// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/progressrecorder.h"

#include "platform/services.h"
#include "progress/answeruid.h"
#include "progress/learnerlist.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QThread>

namespace ws {

// Holds finished answers in a queue and writes them to the store in order, so a busy store delays
// them and the panels need not wait. Record() adds to waiting_ and calls Flush(), which the timer
// also reaches through Retry(); Flush() opens the store if needed and stops at the first answer
// refused. Busy leaves the queue for a later try, while another cause goes to Unavailable(), which
// sets failed_ for good and drops the queue. The answers of one round share a serial, under which
// roundIds_ keeps the stored round's id.
ProgressRecorder::ProgressRecorder(std::unique_ptr<ProgressStore> store,
                                   std::function<QDateTime()> now, TimerFactory* timers,
                                   Session* session)
    : store_(std::move(store)), now_(std::move(now)) {
    if (!session) {
        ownSession_ = std::make_unique<Session>();
        session = ownSession_.get();
    }
    session_ = session;
    if (!now_) now_ = [] { return QDateTime::currentDateTimeUtc(); };
    if (timers && store_) {
        retry_ = timers->CreateTimer();
        retry_->setInterval(kRetryMs);
        retry_->setEnabled(false);
        retry_->onTick = [this] { Retry(); };
    }
}

ProgressRecorder::~ProgressRecorder() {
    // The window is gone: what still waits may wait a little longer for the store before
    // the program ends. Past that, what is left is said in the log.
    QElapsedTimer waited;
    waited.start();
    while (!waiting_.empty() && !failed_) {
        Flush();
        // The limit is checked after a pass, so each waiting queue gets at least one try, and a
        // pass begun at 2990 ms still runs to its end.
        if (waiting_.empty() || waited.elapsed() > kLastWaitMs) break;
        QThread::msleep(50);
    }
    if (!waiting_.empty())
        qWarning().noquote() << "progress store" << store_->Where() << "busy at the end:"
                             << waiting_.size() << "answers not kept";
}

// Busy leaves both opened_ and failed_ false, so the next call tries again. Success sets opened_,
// which also keeps the removal callback from being registered twice.
bool ProgressRecorder::TryOpen() {
    if (!store_ || failed_) return false;
    if (opened_) return true;
    if (store_->Open()) {
        opened_ = true;
        problem_ = StoreProblem::None;
        // A learner removed (through the store's learner list, from any window) takes along
        // their answers still on their way: a round left open on a hidden panel, one
        // waiting for a busy store.
        store_->learners().OnRemoved([this](qint64 learner, bool wasFirst) {
            removed_.insert(learner);
            if (wasFirst) removed_.insert(0);  // rounds begun before the store was open
            std::erase_if(waiting_, [this](const WaitingAnswer& w) {
                return removed_.count(w.key.learner) > 0;
            });
        });
        // A learner already chosen stays; only a session without one (0) gets the store's first.
        if (session_->learner() == 0) session_->ChangeLearner(store_->learners().First());
        return true;
    }
    problem_ = store_->problem();
    if (problem_ != StoreProblem::Busy) Unavailable();
    return false;
}

bool ProgressRecorder::Open() {
    const bool open = TryOpen();
    if (!open && !failed_ && store_ && retry_) retry_->setEnabled(true);
    return open;
}

void ProgressRecorder::Record(ProgressRound& round, Answer answer) {
    if (!store_ || failed_) return;
    if (!answer.time.isValid()) answer.time = now_();
    if (answer.uid.isEmpty()) answer.uid = NewAnswerUid(answer.time);
    // A round that did not come from StartRound() has serial 0 and gets its own here, or its
    // answers could not be matched to one stored round.
    if (round.serial == 0) round.serial = ++serial_;
    if (removed_.count(round.key.learner)) return;
    waiting_.push_back({round.key, round.serial, std::move(answer)});
    Flush();
    // Found only once an answer of the round is stored. Until then the caller's round gets no id
    // from here, and Flush() goes by the serial.
    if (const auto it = roundIds_.find(round.serial); it != roundIds_.end()) round.id = it->second;
}

void ProgressRecorder::Retry() { Flush(); }

// In the order given, so a round reaches the store with its first answer.
void ProgressRecorder::Flush() {
    if (TryOpen()) {
        while (!waiting_.empty()) {
            WaitingAnswer& next = waiting_.front();
            ProgressRound round{next.key, {}, next.serial};
            if (const auto it = roundIds_.find(next.serial); it != roundIds_.end())
                round.id = it->second;
            if (!store_->log().Record(round, next.answer)) {
                problem_ = store_->problem();
                // Unavailable() empties waiting_, so `next` refers to nothing afterwards and the
                // loop must end here.
                if (problem_ != StoreProblem::Busy) Unavailable();
                break;
            }
            // Three answers waiting under serial 7: the first is recorded without an id and comes
            // back with, say, 42; the other two find 42 under 7 and join that round.
            roundIds_[next.serial] = *round.id;
            waiting_.pop_front();
        }
    }
    if (retry_) retry_->setEnabled(!failed_ && !waiting_.empty());
}

// The store goes first: if it refuses, the waiting answers and the session still carry the old
// name, in step with the records.
bool ProgressRecorder::RenamePack(const QString& from, const QString& to) {
    if (!store()) Open();
    ProgressStore* open = store();
    if (!open || !open->log().RenamePack(from, to)) return false;
    for (WaitingAnswer& w : waiting_)
        if (w.key.pack == from) w.key.pack = to;
    if (session_->pack() == from) session_->ChangePack(to);
    return true;
}

QString ProgressRecorder::UnavailableText() const {
    QString text = QStringLiteral("成绩记录无法打开，这次的成绩将不会被保存。");
    if (!store_ || problem_ == StoreProblem::None) return text;
    return text + QStringLiteral("\n\n原因：%1\n文件：%2")
                      .arg(ProblemText(problem_), store_->Where());
}

QString ProgressRecorder::UnreadableText() const {
    if (!store_) return QStringLiteral("成绩记录无法打开，这次不能显示成绩。");
    const QString where = QStringLiteral("\n\n文件：%1").arg(store_->Where());
    if (problem_ == StoreProblem::Busy)
        return QStringLiteral("成绩记录现在被另一个程序占用，请稍后再看。这次的成绩会在它空闲时保存。") +
               where;
    return QStringLiteral("成绩记录无法读取（%1），这次不能显示成绩。").arg(ProblemText(problem_)) +
           where;
}

void ProgressRecorder::Unavailable() {
    if (failed_) return;
    failed_ = true;
    // Set before the callback runs, since UnavailableText() leaves out the cause and the file
    // while the problem is None.
    if (problem_ == StoreProblem::None) problem_ = StoreProblem::Other;
    waiting_.clear();
    if (retry_) retry_->setEnabled(false);
    qWarning().noquote() << "progress store" << store_->Where() << "not used:"
                         << store_->LastError();
    if (onUnavailable) onUnavailable();
}

}  // namespace ws
