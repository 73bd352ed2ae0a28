// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/progressrecorder.h"

#include "progress/answeruid.h"

#include <QDebug>

namespace ws {

ProgressRecorder::ProgressRecorder(std::unique_ptr<ProgressStore> store,
                                   std::function<QDateTime()> now)
    : store_(std::move(store)), now_(std::move(now)) {
    if (!now_) now_ = [] { return QDateTime::currentDateTimeUtc(); };
}

bool ProgressRecorder::Open() {
    if (!store_ || failed_) return false;
    if (!tried_) {
        tried_ = true;
        if (!store_->Open()) Unavailable();
    }
    return !failed_;
}

void ProgressRecorder::Record(ProgressRound& round, Answer answer) {
    if (!Open()) return;
    if (!answer.time.isValid()) answer.time = now_();
    if (answer.uid.isEmpty()) answer.uid = NewAnswerUid(answer.time);
    if (!store_->Record(round, answer)) Unavailable();
}

void ProgressRecorder::Unavailable() {
    if (failed_) return;
    failed_ = true;
    qWarning().noquote() << "progress store" << store_->path() << "not used:"
                         << store_->LastError();
    if (onUnavailable) onUnavailable();
}

}  // namespace ws
