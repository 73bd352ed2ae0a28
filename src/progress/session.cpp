// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/session.h"

#include <vector>

namespace ws {

// The lock fails when the session went first or this Hearing is empty or moved from, and then
// there is nothing to erase.
Session::Hearing::~Hearing() {
    if (const auto listeners = listeners_.lock()) listeners->erase(id_);
}

Session::Hearing& Session::Hearing::operator=(Hearing&& other) noexcept {
    if (this != &other) {
        // Takes over the old listening and ends it at the block's close; plain member assignment
        // would leave that listener registered.
        Hearing gone(std::move(*this));
        listeners_ = std::move(other.listeners_);
        id_ = other.id_;
    }
    return *this;
}

void Session::ChangeLearner(qint64 learner) {
    value_.learner = learner;
    Tell();
}

void Session::ChangePack(QString pack) {
    value_.pack = std::move(pack);
    Tell();
}

Session::Hearing Session::Listen(Heard heard) {
    const int id = ++next_;
    listeners_->emplace(id, std::move(heard));
    return Hearing(listeners_, id);
}

void Session::Tell() {
    // A listener may stop listening (a window closing) or start while it hears.
    std::vector<int> ids;
    // Ids are copied first because a listener may change the map; one added meanwhile waits for
    // the next change.
    for (const auto& [id, heard] : *listeners_) ids.push_back(id);
    const SessionValue value = value_;
    for (int id : ids) {
        const auto it = listeners_->find(id);
        if (it != listeners_->end()) {
            // A copy, since the listener may erase its own entry while running.
            const Heard heard = it->second;
            heard(value);
        }
    }
}

}  // namespace ws
