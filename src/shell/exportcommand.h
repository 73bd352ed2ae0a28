// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `wordstudy --export-progress FILE.csv` and `--evaluate-memory`: the learners' review figures
// written without a display and without a window, for a teacher's script.

#include "shell/commandline.h"

namespace ws {

// 0, or 1 with the reason on `io.err`. Runs under the caller's QCoreApplication.
int ExportProgressCommand(const QString& csvPath, CommandIo& io);

// `wordstudy --evaluate-memory [FILE.csv]`: the memory model's figures per learner, to
// `csvPath` or, without it, to `io.out`. 0, or 1 with the reason on `io.err`.
int EvaluateMemoryCommand(const QString& csvPath, CommandIo& io);

}  // namespace ws
