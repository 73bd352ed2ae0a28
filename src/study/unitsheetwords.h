// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words of one unit as the printed sheets need them, in the reader's order (section by
// section), each with its own picture, turned plain in memory only (none where the word has
// none: the default picture would read as the word's). The word store's loaded unit stays as it was.

#include "study/wordsheets.h"

#include <cstdint>
#include <vector>

namespace ws {

class ModuleDB2;

// Throws StoreError when the word database cannot be read; empty when the unit has no words.
std::vector<SheetWord> UnitSheetWords(ModuleDB2& db, int16_t book, int16_t unit);

}  // namespace ws
