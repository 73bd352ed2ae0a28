// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace ws {

// Builds the program on the application folder of the executable, shows the main window and
// runs it; returns the exit status.
int RunWordStudy(int argc, char** argv);

}  // namespace ws
