// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reader's names of a unit's three sections (its tabs), also used where counts are shown.

namespace ws {

inline constexpr const char* kSectionNames[3] = {" Words ", " Practice ", " Read "};
// What a screen reader says for them: the captions stay as designed, the names are Chinese.
inline constexpr const char* kSectionSpoken[3] = {"单词", "练习", "阅读"};

}  // namespace ws
