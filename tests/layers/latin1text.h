// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A check over the source tree: a text read as Latin-1 (QLatin1String, QLatin1StringView,
// QString::fromLatin1, QLatin1Char, _L1) turns UTF-8 bytes into mojibake, so no such call may
// take a non-ASCII literal, directly or through a named constant of the tree. Plain C++.

#include <filesystem>
#include <string>
#include <vector>

namespace ws::test {

// One line per misuse, as "path:line: reason", relative to `root`, over src/ and tools/.
std::vector<std::string> FindLatin1Misreads(const std::filesystem::path& root);

}  // namespace ws::test
