// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layer rule of the source tree, read from the table in README.md: each folder of src/
// and tools/ may include its own headers and those of the folders its row names (and, in
// turn, what those may include). Plain C++, so the check runs without Qt.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace ws::test {

struct LayerTable {
    std::map<std::string, std::string> pathOf;         // "store" -> "src/store"
    std::map<std::string, std::set<std::string>> uses;  // direct, as the table names them

    // Every layer `name` may include, itself and the folders reached through the table.
    std::set<std::string> Reachable(const std::string& name) const;
};

// The rows of the first table whose first cell is a folder in backticks; names in the last
// cell that are no folder of the table (Qt Core, SDL2 …) say nothing about includes.
LayerTable ReadLayerTable(const std::filesystem::path& readme);

// One line per violation, as "path:line: reason", relative to `root`.
std::vector<std::string> CheckLayers(const std::filesystem::path& root, const LayerTable& table);

}  // namespace ws::test
