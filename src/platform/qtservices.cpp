// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qtservices.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <chrono>

namespace ws {

namespace {
// Implements timers, a stepped clock, sleeping, random numbers and event pumping on Qt and the
// standard library. The clock counts whole steps since its construction, and its static functions
// do the arithmetic on a given elapsed time. The event pump asks that same clock how long to wait,
// holding it by reference, so the clock must outlive the pump.
constexpr qint64 kTickStepNs = 15'625'000;  // 1/64 s

class QtTimer : public Timer {
public:
    QtTimer() {
        timer_.setTimerType(Qt::PreciseTimer);
        // onTick is looked up at each timeout, so it may be set or replaced after construction.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (onTick) onTick();
        });
    }
    void setInterval(int ms) override { timer_.setInterval(ms); }
    int interval() const override { return timer_.interval(); }
    void setEnabled(bool on) override {
        // Enabling a timer that already runs starts its interval over.
        if (on)
            timer_.start();
        else
            timer_.stop();
    }
    bool isEnabled() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};
}  // namespace

SteppedTickClock::SteppedTickClock() { elapsed_.start(); }

uint32_t SteppedTickClock::TickAt(int64_t elapsedNs) {
    // The first division drops the unfinished step; multiplying before the second keeps fractions
    // from adding up. Steps 1, 2, 3 and 64 give 15, 31, 46 and 1000.
    return static_cast<uint32_t>(elapsedNs / kTickStepNs * 15625 / 1000);
}

int64_t SteppedTickClock::NanosecondsUntil(uint32_t tick, int64_t elapsedNs) {
    // The unsigned difference read as signed survives the wrap: tick 5 seen from 4294967290 is 11
    // ahead.
    const int32_t ahead = static_cast<int32_t>(tick - TickAt(elapsedNs));
    if (ahead <= 0) return 0;
    // In unwrapped milliseconds: the first step whose tick value reaches the target.
    const int64_t target = elapsedNs / kTickStepNs * 15625 / 1000 + ahead;
    // Rounds up to a whole step. From 0, target 15 gives step 1, whose tick is 15, but target 16
    // needs step 2, whose tick is 31.
    const int64_t step = (target * 1000 + 15624) / 15625;
    const int64_t left = step * kTickStepNs - elapsedNs;
    return left > 0 ? left : 0;
}

uint32_t SteppedTickClock::GetTickCount() { return TickAt(elapsed_.nsecsElapsed()); }

int SteppedTickClock::MillisecondsUntil(uint32_t tick) {
    const int64_t leftNs = NanosecondsUntil(tick, elapsed_.nsecsElapsed());
    // Rounded up, since 15,625,000 ns cut to 15 ms would end the wait before the step.
    return static_cast<int>((leftNs + 999'999) / 1'000'000);
}

void ThreadSleeper::Sleep(int ms) {
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

void ClockRandom::Randomize() {
    if (fixed_) {
        engine_.seed(fixedSeed_);
        return;
    }
    const auto ns = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // seed_seq keeps 32 bits of each value, so the time's upper half is passed separately.
    std::seed_seq seq{static_cast<uint64_t>(ns), static_cast<uint64_t>(ns) >> 32, ++reseeds_};
    engine_.seed(seq);
}

double ClockRandom::Rnd() {
    // 53 random bits: always strictly below 1.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

bool ClockRandom::FixedSeedFromEnvironment(uint64_t* seed) {
    bool ok = false;
    // An unset variable reads as empty text, which is no number, so `seed` stays unchanged.
    const qulonglong value = qEnvironmentVariable("WORDSTUDY_TEST_SEED").toULongLong(&ok);
    if (ok) *seed = value;
    return ok;
}

std::unique_ptr<Timer> QtTimerFactory::CreateTimer() { return std::make_unique<QtTimer>(); }

void QtEventPump::RunPendingEvents(uint32_t wakeAt) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Measured after the pending events have run, so the time they took is not waited again.
    const int wait = clock_.MillisecondsUntil(wakeAt);
    if (wait <= 0) return;
    // Sleep in the event loop: any event, or the due step, wakes it.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(wait);
    // An event can end this wait before `wakeAt`, so a return does not mean that the tick has been
    // reached.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace ws
