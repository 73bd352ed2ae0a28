// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What killed runs left in the user's packs folder, cleaned at the program's start: the
// staging folders of installs no running install holds, and the settings temporary files of
// packs no running program holds (a held pack is its program's to clean).

namespace ws {

class PackLocations;

class PackSweep {
public:
    // Returns how many entries were removed; failures leave them for the next start.
    static int Run(const PackLocations& packs);
};

}  // namespace ws
