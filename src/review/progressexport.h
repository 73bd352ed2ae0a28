// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `wordstudy --export-progress FILE.csv`: one row per learner and word with its memory, for a
// teacher's script. UTF-8 with a byte-order mark like the report's CSV, times in ISO 8601
// UTC, stability and difficulty with ten significant digits.

#include "review/learnerwords.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace ws {

QByteArray ProgressCsv(const std::vector<LearnerWord>& words);

// Reads the store at `storePath` without changing it and writes `csvPath` whole or not at
// all. Returns the empty string, or why it could not.
QString ExportProgress(const QString& storePath, const QString& csvPath);

}  // namespace ws
