// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/qtmessagecapture.h"

#include <QMutex>
#include <QSet>

#include <mutex>

namespace ws {

namespace {

// Sorts Qt's log messages through one process-wide handler, installed by the first capture. Each
// thread has its own chain of captures, from tCapture outwards through outer_, and the innermost
// with a matching category takes the message. gQuiet is shared by all threads, hence its lock.
thread_local QtMessageCapture* tCapture = nullptr;
QtMessageHandler gPrevious = nullptr;
QMutex gQuietLock;
QSet<QString> gQuiet;  // categories the packer speaks for itself

}  // namespace

struct QtMessageCaptureAccess {
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        const QString category = QString::fromLatin1(context.category ? context.category : "");
        for (QtMessageCapture* c = tCapture; c; c = c->outer_)
            if (c->category_ == category) {
                c->messages_ << text;
                return;
            }
        {
            QMutexLocker lock(&gQuietLock);
            if (gQuiet.contains(category)) return;
        }
        // The lock is already released here, so a previous handler that logs something itself
        // cannot deadlock.
        if (gPrevious) gPrevious(type, context, text);
    }
};

QtMessageCapture::QtMessageCapture(const char* category)
    : category_(QString::fromLatin1(category)), outer_(tCapture) {
    static std::once_flag installed;
    std::call_once(installed, [] { gPrevious = qInstallMessageHandler(&QtMessageCaptureAccess::Handle); });
    {
        QMutexLocker lock(&gQuietLock);
        gQuiet.insert(category_);
    }
    tCapture = this;
}

// Captures must end in reverse order, on the thread that made them.
QtMessageCapture::~QtMessageCapture() { tCapture = outer_; }

}  // namespace ws
