// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Qt Core implementations of the platform services (widget ones live in shell/).

#include "platform/services.h"

#include <QElapsedTimer>

#include <random>

namespace ws {

// Monotonic milliseconds that advance in steps of 1/64 s (15.625 ms), the system-timer step
// the transitions are paced by.
class SteppedTickClock : public TickClock {
public:
    SteppedTickClock();
    uint32_t GetTickCount() override;
    // Real milliseconds until GetTickCount() will have reached `tick` (0 when it has).
    int MillisecondsUntil(uint32_t tick);

    // The arithmetic, at `elapsedNs` since the clock started. Tick values wrap at 2^32 ms
    // (after 49.7 days), so a tick up to 2^31 ms ahead of the current one is in the future.
    static uint32_t TickAt(int64_t elapsedNs);
    static int64_t NanosecondsUntil(uint32_t tick, int64_t elapsedNs);

private:
    QElapsedTimer elapsed_;
};

class ThreadSleeper : public Sleeper {
public:
    void Sleep(int ms) override;
};

// Reseeds from the nanosecond clock mixed with a counter, so two reseeds within the same
// millisecond still give different sequences. With a fixed seed (a test setting, see
// FixedSeedFromEnvironment) every reseed starts the same sequence again, so the places a
// real-window test must click are known in advance.
class ClockRandom : public RandomSource {
public:
    ClockRandom() = default;
    explicit ClockRandom(uint64_t fixedSeed) : fixed_(true), fixedSeed_(fixedSeed) {}
    void Randomize() override;
    double Rnd() override;

    // WORDSTUDY_TEST_SEED, when set to a number; only the real-window tests set it.
    static bool FixedSeedFromEnvironment(uint64_t* seed);

private:
    std::mt19937_64 engine_{0x5eed};
    uint64_t reseeds_ = 0;
    bool fixed_ = false;
    uint64_t fixedSeed_ = 0;
};

class QtTimerFactory : public TimerFactory {
public:
    std::unique_ptr<Timer> CreateTimer() override;
};

class QtEventPump : public EventPump {
public:
    explicit QtEventPump(SteppedTickClock& clock) : clock_(clock) {}
    void RunPendingEvents(uint32_t wakeAt) override;

private:
    SteppedTickClock& clock_;
};

}  // namespace ws
