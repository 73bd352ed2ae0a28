// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `wordstudy --export-progress FILE.csv`: the learners' review figures written without a
// display and without a window, for a teacher's script.

#include <optional>

namespace ws {

// The exit status when the command line asks for the export (0, or 1 with the reason on
// stderr); empty when it does not, and the program starts as usual.
std::optional<int> RunExportCommand(int argc, char** argv);

}  // namespace ws
