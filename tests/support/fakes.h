// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stand-ins for the platform services: a virtual timeline that owns the clock, the timers,
// sleeping and the event pump; scripted prompts and random values; recorded sound and URLs.

#include "platform/services.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace ws::test {

class FakeTimeline;

class FakeTimer : public Timer {
public:
    explicit FakeTimer(FakeTimeline& line) : line_(line) {}
    ~FakeTimer() override;
    void setInterval(int ms) override { interval_ = ms; }
    int interval() const override { return interval_; }
    void setEnabled(bool on) override;
    bool isEnabled() const override { return enabled_; }

    uint64_t due = 0;  // virtual ms of the next tick while enabled

private:
    FakeTimeline& line_;
    int interval_ = 0;
    bool enabled_ = false;
};

// Virtual time in milliseconds. Advance() fires due timers in time order; Sleep() moves time
// on without firing anything (the thread is blocked). GetTickCount() follows the same time.
class FakeTimeline : public TickClock, public Sleeper, public TimerFactory, public EventPump {
public:
    uint32_t GetTickCount() override { return static_cast<uint32_t>(now); }
    void Sleep(int ms) override {
        sleeps.push_back(ms);
        now += static_cast<uint64_t>(ms > 0 ? ms : 0);
    }
    std::unique_ptr<Timer> CreateTimer() override {
        auto t = std::make_unique<FakeTimer>(*this);
        timers.push_back(t.get());
        return t;
    }
    // A pump call moves time to `wakeAt` (at least 1 ms), firing due timers, then runs
    // `onPump` (a test hook that may send input in the middle of a transition).
    void RunPendingEvents(uint32_t wakeAt) override {
        ++pumps;
        uint64_t target = wakeAt > now ? wakeAt : now + 1;
        Advance(target - now);
        if (onPump) onPump();
    }

    void Advance(uint64_t ms) {
        const uint64_t end = now + ms;
        for (;;) {
            FakeTimer* next = nullptr;
            for (FakeTimer* t : timers)
                if (t->isEnabled() && t->interval() > 0 && t->due <= end &&
                    (!next || t->due < next->due))
                    next = t;
            if (!next) break;
            now = next->due;
            next->due = now + static_cast<uint64_t>(next->interval());
            if (next->onTick) next->onTick();
        }
        now = end;
    }
    void Forget(FakeTimer* t) { std::erase(timers, t); }

    uint64_t now = 1000;
    std::vector<int> sleeps;
    std::vector<FakeTimer*> timers;
    int pumps = 0;
    std::function<void()> onPump;
};

inline FakeTimer::~FakeTimer() { line_.Forget(this); }
inline void FakeTimer::setEnabled(bool on) {
    enabled_ = on;
    if (on) due = line_.now + static_cast<uint64_t>(interval_);
}

// Returns queued values in order, then `fallback`. Randomize calls are counted.
class FakeRandom : public RandomSource {
public:
    void Randomize() override { ++reseeds; }
    double Rnd() override {
        if (values.empty()) return fallback;
        double v = values.front();
        values.pop_front();
        return v;
    }
    std::deque<double> values;
    double fallback = 0.0;
    int reseeds = 0;
};

// Answers prompts from a queue (default: the default button's answer) and records them.
class FakePrompter : public Prompter {
public:
    struct Asked {
        QString text, title;
        PromptButtons buttons;
        PromptIcon icon;
    };
    PromptAnswer Ask(const QString& text, const QString& title, PromptButtons buttons,
                     PromptIcon icon) override {
        asked.push_back({text, title, buttons, icon});
        if (onAsk) onAsk();
        if (!answers.empty()) {
            PromptAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        // The default button's answer, as Enter gives it.
        if (buttons == PromptButtons::YesNoKeep) return PromptAnswer::No;
        return buttons == PromptButtons::YesNo ? PromptAnswer::Yes : PromptAnswer::Ok;
    }
    std::vector<Asked> asked;
    std::deque<PromptAnswer> answers;
    std::function<void()> onAsk;
};

class FakeUrlOpener : public UrlOpener {
public:
    void ShellOpen(const QString& target) override { opened << target; }
    QStringList opened;
};

// Records each played file (and the time it was played) and reports success for files that
// exist, as a real device would for a readable WAV.
class FakeAudio : public AudioOutput {
public:
    bool PlayFileSync(const QString& path) override;
    QStringList played;
    std::function<void(const QString&)> onPlay;
    bool result = true;
};

// Runs a handler for a dialog instead of a real modal loop: the handler gets the dialog
// while it is "open" (shown, not modal) and should close it; it is closed afterwards
// otherwise. Dialogs are told apart by objectName or class name.
class FakeModal : public ModalShower {
public:
    void ShowModal(QDialog* dialog) override;
    std::map<QString, std::function<void(QDialog*)>> handlers;  // key: class name
    QStringList shown;                                           // class names, in order
};

// Every platform service as its stand-in, wired into one Services for the panels.
struct FakeServices {
    FakeServices() = default;
    FakeServices(const FakeServices&) = delete;  // `services` points at these members
    FakeServices& operator=(const FakeServices&) = delete;

    FakeTimeline timeline;
    FakeRandom random;
    FakePrompter prompter;
    FakeUrlOpener urls;
    FakeAudio audio;
    FakeModal modal;
    Services services{&timeline, &timeline, &random, &prompter, &urls,
                      &timeline, &timeline, &modal,  &audio};
};

}  // namespace ws::test
