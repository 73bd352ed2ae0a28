// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reader's auto-play timer (TimerAutoplay, 3000 ms). Together with the "自动播放" box it
// has three states: Off (box clear, timer off), On (ticked, timer on) and Held (ticked,
// timer off). Ticks that fall due while the panel's modal prompt is open are dropped, so a
// running auto-play never stacks prompts.

#include <functional>
#include <memory>

namespace ws {

class Timer;
class TimerFactory;

class Autoplay {
public:
    enum class State { Off, On, Held };
    static constexpr int kIntervalMs = 3000;

    Autoplay(TimerFactory& timers, std::function<void()> onTick);
    ~Autoplay();

    void setEnabled(bool on);
    bool isEnabled() const;
    State StateFor(bool boxTicked) const;

    // Ticks are dropped while one of these lives.
    class PromptScope {
    public:
        explicit PromptScope(Autoplay& owner) : owner_(owner) { ++owner_.openPrompts_; }
        ~PromptScope() { --owner_.openPrompts_; }
        PromptScope(const PromptScope&) = delete;
        PromptScope& operator=(const PromptScope&) = delete;

    private:
        Autoplay& owner_;
    };

private:
    std::unique_ptr<Timer> timer_;
    std::function<void()> onTick_;
    int openPrompts_ = 0;
};

}  // namespace ws
