// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every book and unit of the word database with the number of words in each section, read
// in one pass over the whole table (the unit chooser lists them).

#include <array>
#include <cstdint>
#include <vector>

namespace ws {

class ModuleDB2;

struct UnitWordCount {
    int16_t Unit = 0;
    std::array<int, 3> Sections{};  // sections 1 to 3
    int Words = 0;                  // every word of the unit, whatever its section
};

struct BookUnits {
    int16_t Book = 0;
    std::vector<UnitWordCount> Units;  // by unit number; only units with words
};

class UnitCatalog {
public:
    explicit UnitCatalog(ModuleDB2& db);

    // Books and units in ascending order. The word database is plain only while it is read
    // and scrambled again also when reading fails (StoreError with the reason).
    std::vector<BookUnits> ReadBooks();

private:
    ModuleDB2& db_;
};

}  // namespace ws
