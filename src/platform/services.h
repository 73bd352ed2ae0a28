// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small interfaces over the platform services the program needs. Production code gets the
// Qt/SDL implementations; tests pass stand-ins so they can answer prompts, step time and
// record what was spoken without hardware or real waiting.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QDialog;

namespace ws {

// A monotonic millisecond tick counter (the transitions' GetTickCount).
class TickClock {
public:
    virtual ~TickClock() = default;
    virtual uint32_t GetTickCount() = 0;
};

// Blocks the (only) thread; no events are handled meanwhile.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void Sleep(int ms) = 0;
};

// Randomize reseeds from a high-resolution clock; Rnd is uniform in [0, 1).
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void Randomize() = 0;
    virtual double Rnd() = 0;
    // floor(Rnd() * n), the index draw every random choice of the program uses.
    int Draw(int n) { return n <= 0 ? 0 : static_cast<int>(Rnd() * n); }
};

// YesNoKeep: a question about a step that cannot be undone; 否 is the default, so a stray
// Enter keeps what it would remove.
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoKeep };
enum class PromptIcon { None, Information, Question, Warning, Critical };
enum class PromptAnswer { Ok, Cancel, Yes, No };

// Modal message boxes.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual PromptAnswer Ask(const QString& text, const QString& title, PromptButtons buttons,
                             PromptIcon icon) = 0;
};

// Opens an address with the desktop's "open" action; the result is not examined.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void ShellOpen(const QString& target) = 0;
};

// A repeating timer whose ticks are delivered on the UI thread.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void setInterval(int ms) = 0;
    virtual int interval() const = 0;
    virtual void setEnabled(bool on) = 0;  // enabling (re)starts the interval
    virtual bool isEnabled() const = 0;
    std::function<void()> onTick;
};

class TimerFactory {
public:
    virtual ~TimerFactory() = default;
    virtual std::unique_ptr<Timer> CreateTimer() = 0;
};

// Lets pending window events run. Waits for the next event, but no later than the tick
// `wakeAt` of the TickClock; returns at once when events were already pending.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void RunPendingEvents(uint32_t wakeAt) = 0;
};

// Shows a dialog modally and returns when it has been closed.
class ModalShower {
public:
    virtual ~ModalShower() = default;
    virtual void ShowModal(QDialog* dialog) = 0;
};

// Plays a WAV file to its end (the device's latency included). False when nothing played.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual bool PlayFileSync(const QString& path) = 0;
};

// The bundle handed to panels and windows. None of the pointers is owned.
struct Services {
    TickClock* clock = nullptr;
    Sleeper* sleeper = nullptr;
    RandomSource* random = nullptr;
    Prompter* prompter = nullptr;
    UrlOpener* urls = nullptr;
    TimerFactory* timers = nullptr;
    EventPump* pump = nullptr;
    ModalShower* modal = nullptr;
    AudioOutput* audio = nullptr;
};

}  // namespace ws
