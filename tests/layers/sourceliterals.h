// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The string literals of a C++ source text, for the checks over the source tree. Plain C++.

#include <filesystem>
#include <string>
#include <vector>

namespace ws::test {

struct Literal {
    size_t start, end;  // the opening quote (or prefix), one past the closing quote
    std::string text;
};

// The string literals of a source text, comments and character literals passed over.
std::vector<Literal> Literals(const std::string& s);
std::string ReadAll(const std::filesystem::path& path);
// The line (from 1) of `offset`.
int LineOf(const std::string& text, size_t offset);

}  // namespace ws::test
