// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reader's names of a unit's three sections (its tabs), also used where counts are shown.

namespace ws {

inline constexpr const char* kSectionNames[3] = {" Words ", " Practice ", " Read "};

}  // namespace ws
