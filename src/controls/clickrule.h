// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What counts as a click on a designed control: the left button pressed and released inside
// the same enabled control. A press elsewhere, a release outside (the pointer dragged off),
// another button or a control disabled in between is no click.

#include <Qt>

namespace ws {

class ClickRule {
public:
    void Press(Qt::MouseButton button, bool inside, bool enabled) {
        armed_ = button == Qt::LeftButton && inside && enabled;
    }
    // True when this release completes a click.
    bool Release(Qt::MouseButton button, bool inside, bool enabled) {
        if (button != Qt::LeftButton) return false;
        const bool click = armed_ && inside && enabled;
        armed_ = false;
        return click;
    }
    // A double press: its trailing release is not another click.
    void Cancel() { armed_ = false; }

private:
    bool armed_ = false;
};

}  // namespace ws
