// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The unit a user chose in the per-user copy survives the copy's refresh whenever the new
// pack still has that unit; otherwise the new pack's stored unit stands.

#include <QString>

namespace ws {

class ChosenUnitCarry {
public:
    // The ContentLocation::Carry of the program. A stored unit that cannot be read from the
    // old copy is let go; a settings database that cannot be written throws StoreError.
    static void Carry(const QString& oldCopy, const QString& freshCopy);
};

}  // namespace ws
