// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options of the wordstudy command: a feature with a command-line option adds its row here.

#include "shell/commandline.h"

namespace ws {

CommandLine WordStudyCommands();

}  // namespace ws
