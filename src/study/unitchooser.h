#pragma once
// Choosing the unit to study: reads every unit of the word database, shows the chooser
// modally and stores the chosen unit in the settings database. The caller reloads the
// reader when a unit was stored. Every failure is told in a message box with its reason;
// the stored unit then stays as it was.

class QWidget;

namespace ws {

class ModuleDB2;
struct Services;

class UnitChooser {
public:
    UnitChooser(ModuleDB2& db, const Services& services);

    // True when a unit was chosen and stored (also the one stored already).
    bool ChooseAndStore(QWidget* parentWindow);

private:
    ModuleDB2& db_;
    const Services& services_;
};

}  // namespace ws
