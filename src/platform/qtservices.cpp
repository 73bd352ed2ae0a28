#include "platform/qtservices.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <chrono>

namespace ws {

namespace {
constexpr qint64 kTickStepNs = 15'625'000;  // 1/64 s

class QtTimer : public Timer {
public:
    QtTimer() {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (onTick) onTick();
        });
    }
    void setInterval(int ms) override { timer_.setInterval(ms); }
    int interval() const override { return timer_.interval(); }
    void setEnabled(bool on) override {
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

uint32_t SteppedTickClock::GetTickCount() {
    const qint64 steps = elapsed_.nsecsElapsed() / kTickStepNs;
    return static_cast<uint32_t>(steps * 15625 / 1000);
}

int SteppedTickClock::MillisecondsUntil(uint32_t tick) {
    const uint32_t now = GetTickCount();
    if (static_cast<int32_t>(tick - now) <= 0) return 0;
    // First step whose tick value reaches `tick`.
    const qint64 step = (static_cast<qint64>(tick) * 1000 + 15624) / 15625;
    const qint64 dueNs = step * kTickStepNs;
    const qint64 leftNs = dueNs - elapsed_.nsecsElapsed();
    return leftNs <= 0 ? 0 : static_cast<int>((leftNs + 999'999) / 1'000'000);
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
    std::seed_seq seq{static_cast<uint64_t>(ns), static_cast<uint64_t>(ns) >> 32, ++reseeds_};
    engine_.seed(seq);
}

double ClockRandom::Rnd() {
    // 53 random bits: always strictly below 1.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

bool ClockRandom::FixedSeedFromEnvironment(uint64_t* seed) {
    bool ok = false;
    const qulonglong value = qEnvironmentVariable("WORDSTUDY_TEST_SEED").toULongLong(&ok);
    if (ok) *seed = value;
    return ok;
}

std::unique_ptr<Timer> QtTimerFactory::CreateTimer() { return std::make_unique<QtTimer>(); }

void QtEventPump::RunPendingEvents(uint32_t wakeAt) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const int wait = clock_.MillisecondsUntil(wakeAt);
    if (wait <= 0) return;
    // Sleep in the event loop: any event, or the due step, wakes it.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(wait);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace ws
