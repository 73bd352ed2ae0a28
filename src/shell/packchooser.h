// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The unit chooser when the user has packs of their own: every pack at the top level (the
// sample pack first as "示例词库", then the user's packs by name) with its books and units.
// A unit of the open pack is stored as the plain chooser stores it; a unit of another pack
// is stored in that pack, the pack is remembered as the one chosen last, and the program is
// asked to switch to it. A pack that cannot be opened is told in a message box and nothing
// changes.

#include "store/packlocations.h"

#include <QString>

#include <functional>

class QWidget;

namespace ws {

class ModuleDB2;
struct ChooserPack;
struct Services;

class PackChooser {
public:
    // `openPack`: the name of the pack open now, empty for the sample. `switchTo` is called
    // with the chosen pack's name (empty for the sample) once its unit is stored.
    PackChooser(PackLocations packs, QString installedPack, QString openPack, ModuleDB2& db,
                const Services& services, std::function<void(const QString&)> switchTo);

    // Whether there is more than one pack to choose from.
    bool Offered() const;

    // True when a unit of the open pack was stored (the caller reloads the reader).
    bool ChooseAndStore(QWidget* parentWindow);

    // The books and units of a pack that is not open; throws StoreError when it cannot be
    // opened. Its files are scrambled and its lock released again before this returns.
    static ChooserPack ReadPack(const QString& title, const QString& folder);

private:
    QString FolderOf(const QString& name) const;
    bool StoreInOtherPack(const QString& name, int16_t book, int16_t unit);

    PackLocations packs_;
    QString installed_;
    QString open_;
    ModuleDB2& db_;
    const Services& services_;
    std::function<void(const QString&)> switchTo_;
};

}  // namespace ws
