// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Choosing the unit to study: reads every unit of the word database, shows the chooser
// modally and stores the chosen unit in the settings database. The caller reloads the
// reader when a unit was stored. Every failure is told in a message box with its reason;
// the stored unit then stays as it was.

#include <cstdint>

class QWidget;

namespace ws {

class ModuleDB2;
struct Services;

class UnitChooser {
public:
    UnitChooser(ModuleDB2& db, const Services& services);

    // True when a unit was chosen and stored (also the one stored already).
    bool ChooseAndStore(QWidget* parentWindow);
    // Stores `book`/`unit` in the open pack's settings database; a failure is told with its
    // reason and leaves the stored unit as it was (false). For every chooser of units.
    static bool StoreUnit(ModuleDB2& db, const Services& services, int16_t book, int16_t unit);

private:
    ModuleDB2& db_;
    const Services& services_;
};

}  // namespace ws
