// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/firstpaintprobe.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/resource.h>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define WS_HAVE_XCB_HEADERS 1
#endif

namespace ws {

bool FirstPaintProbe::Requested() { return qEnvironmentVariableIsSet("WORDSTUDY_BENCH_FIRST_PAINT"); }

FirstPaintProbe::FirstPaintProbe(QString target, QObject* parent)
    : QObject(parent), target_(std::move(target)) {
    QCoreApplication::instance()->installEventFilter(this);
}

long FirstPaintProbe::ResidentKiB() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

FirstPaintProbe::ThreadTimes FirstPaintProbe::CpuOfThreads() {
    // The process's time counts the threads that have ended too.
    const auto us = [](const rusage& r) {
        return static_cast<long>((r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000000L + r.ru_utime.tv_usec +
                                 r.ru_stime.tv_usec);
    };
    rusage process{}, window{};
    getrusage(RUSAGE_SELF, &process);
    getrusage(RUSAGE_THREAD, &window);
    ThreadTimes times{us(window), us(process) - us(window), {}};
    const QString self = QString::number(QCoreApplication::applicationPid());
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedstat(tasks.filePath(tid + QStringLiteral("/schedstat")));
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        if (tid == self || !schedstat.open(QIODevice::ReadOnly) || !comm.open(QIODevice::ReadOnly)) continue;
        times.others << QStringLiteral("%1 %2 us").arg(QString::fromUtf8(comm.readAll().trimmed()))
                            .arg(schedstat.readAll().split(' ').value(0).toLongLong() / 1000);
    }
    return times;
}

void FirstPaintProbe::WaitForTheDisplay() {
#ifdef WS_HAVE_XCB_HEADERS
    // A reply from the X server comes after it has carried out every request before it, the
    // frame's image among them. libxcb is in the process already (Qt's xcb plugin) and is
    // looked up, not linked, so the program's start-up stays what it is without the probe.
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    using Ask = xcb_get_input_focus_cookie_t (*)(xcb_connection_t*);
    using Reply = xcb_get_input_focus_reply_t* (*)(xcb_connection_t*, xcb_get_input_focus_cookie_t, xcb_generic_error_t**);
    const auto ask = reinterpret_cast<Ask>(dlsym(RTLD_DEFAULT, "xcb_get_input_focus"));
    const auto reply = reinterpret_cast<Reply>(dlsym(RTLD_DEFAULT, "xcb_get_input_focus_reply"));
    if (!ask || !reply) return;
    std::free(reply(x11->connection(), ask(x11->connection()), nullptr));
#endif
}

bool FirstPaintProbe::eventFilter(QObject* watched, QEvent* event) {
    if (!fired_ && event->type() == QEvent::Paint && watched->objectName() == target_) {
        fired_ = true;
        // Right after this paint pass has been flushed to the window system, ahead of
        // anything queued behind it (the first word's sound is not part of the start-up).
        QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
    }
    return false;
}

void FirstPaintProbe::customEvent(QEvent*) {
    WaitForTheDisplay();
    const ThreadTimes cpu = CpuOfThreads();
    std::printf("first-paint %ld %ld %ld\n", ResidentKiB(), cpu.mainUs, cpu.otherUs);
    std::fflush(stdout);
    for (const QString& thread : cpu.others) std::fprintf(stderr, "thread %s\n", qPrintable(thread));
    QCoreApplication::exit(0);
}

}  // namespace ws
