// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/autoplay.h"

#include "platform/services.h"

namespace ws {

Autoplay::Autoplay(TimerFactory& timers, std::function<void()> onTick)
    : timer_(timers.CreateTimer()), onTick_(std::move(onTick)) {
    timer_->setInterval(kIntervalMs);
    timer_->setEnabled(false);
    timer_->onTick = [this] {
        if (openPrompts_ == 0 && onTick_) onTick_();
    };
}

Autoplay::~Autoplay() = default;

void Autoplay::setEnabled(bool on) {
    // Re-enabling an enabled timer would restart its interval; the box never asks for that.
    if (on != timer_->isEnabled()) timer_->setEnabled(on);
}

bool Autoplay::isEnabled() const { return timer_->isEnabled(); }

Autoplay::State Autoplay::StateFor(bool boxTicked) const {
    if (!boxTicked) return State::Off;
    return timer_->isEnabled() ? State::On : State::Held;
}

}  // namespace ws
