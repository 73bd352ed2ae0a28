// SPDX-License-Identifier: GPL-3.0-or-later
#include "packs/chosenunitcarry.h"

#include "packs/packstore.h"
#include "store/settingswriter.h"
#include "store/storeerror.h"

#include <optional>

namespace ws {

namespace {

std::optional<std::pair<int16_t, int16_t>> StoredUnit(const QString& root) {
    try {
        PackStore pack(root, PackStore::Hold::Unguarded);
        pack.db.LoadLastBookUnit();
        return std::make_pair(pack.db.CurrentBook, pack.db.CurrentUnit);
    } catch (const StoreError&) {
        return std::nullopt;
    }
}

}  // namespace

void ChosenUnitCarry::Carry(const QString& oldCopy, const QString& freshCopy) {
    const auto chosen = StoredUnit(oldCopy);
    if (!chosen) return;
    // Nobody is asked anything while the copy is refreshed.
    PackStore fresh(freshCopy, PackStore::Hold::Unguarded);
    try {
        fresh.db.LoadLastBookUnit();
        if (fresh.db.CurrentBook == chosen->first && fresh.db.CurrentUnit == chosen->second) return;
        if (!fresh.db.LoadUnitWords(chosen->first, chosen->second)) return;
    } catch (const StoreError&) {
        // A new pack the store cannot read is reported when the program opens it.
        return;
    }
    SettingsWriter::Write(fresh.db.SettingsDatabasePath(), fresh.settings.DatabasePassword,
                          chosen->first, chosen->second);
}

}  // namespace ws
