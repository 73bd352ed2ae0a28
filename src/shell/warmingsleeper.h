// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The word store's first wait at start-up, put to use: before it sleeps, the texts of the
// window not yet painted are laid out and drawn off screen once, so the faces, their
// fallbacks and the glyphs the first paint needs are loaded already. The wait still lasts
// at least as long as asked; later waits only sleep.

#include "platform/services.h"

#include <functional>

class QWidget;

namespace ws {

class WarmingSleeper : public Sleeper {
public:
    WarmingSleeper(Sleeper& inner, std::function<void()> warm);
    void Sleep(int ms) override;

private:
    Sleeper& inner_;
    std::function<void()> warm_;
};

class ModuleDB2;

// Polishes `window` and its controls with the style, as showing it would, and draws every
// label's and button's text under it in its own font; the reader's empty
// word captions (txtEnglish, LabelChinese) get their half of the unit's first word, as the
// reader will show it.
void WarmWindowTexts(QWidget* window, const ModuleDB2& db);
}  // namespace ws
