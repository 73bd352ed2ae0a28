// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `wordstudy --export-progress FILE.csv`: the learners' review figures written without a
// display and without a window, for a teacher's script.

#include "shell/commandline.h"

namespace ws {

// 0, or 1 with the reason on `io.err`. Runs under the caller's QCoreApplication.
int ExportProgressCommand(const QString& csvPath, CommandIo& io);

}  // namespace ws
