// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A check over the source tree: the folders whose texts reach the user in English by design
// (the file layer, the stores, the packs, the command lines, the packer) give every sentence
// to Qt's translate, so the catalogs can give it in Chinese. A sentence is two English words
// or more in a literal; log lines, SQL and names for the machine are none. Plain C++.

#include <filesystem>
#include <string>
#include <vector>

namespace ws::test {

// The folders the check reads, relative to the tree's root.
extern const std::vector<std::string> kTranslatedFolders;

// One line per literal, as "path:line: "TEXT" is English outside tr()", relative to `root`.
std::vector<std::string> FindUntranslatedEnglish(const std::filesystem::path& root);

}  // namespace ws::test
