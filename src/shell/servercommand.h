// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The school server's command-line runs, before any window: `--sync`, `--init-server`,
// `--class-report FILE.csv`. Nothing when the arguments ask for none of them.

#include <optional>

namespace ws {

std::optional<int> RunServerCommand(int argc, char** argv);

}  // namespace ws
