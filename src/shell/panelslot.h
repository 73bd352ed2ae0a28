// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A panel that is made when it is first reached, so that start-up builds only the panel on
// show. Reads like the pointer it replaces: `slot->Method()`, `Panel* p = slot`.

#include <functional>
#include <utility>

namespace ws {

template <class Panel>
class PanelSlot {
public:
    explicit PanelSlot(std::function<Panel*()> make) : make_(std::move(make)) {}
    PanelSlot(const PanelSlot&) = delete;
    PanelSlot& operator=(const PanelSlot&) = delete;

    Panel* get() {
        if (!panel_) panel_ = make_();
        return panel_;
    }
    operator Panel*() { return get(); }
    Panel* operator->() { return get(); }
    // The panel if it has been made; never makes it.
    Panel* made() const { return panel_; }

private:
    std::function<Panel*()> make_;
    Panel* panel_ = nullptr;
};

}  // namespace ws
