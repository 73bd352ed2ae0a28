// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/exportcommand.h"

#include "progress/progressstore.h"
#include "files/csvfile.h"
#include "review/memoryevaluation.h"
#include "review/progressexport.h"

#include <QCoreApplication>

namespace ws {

// Both commands work on the progress store at its default path and return 0 when done, or 1 after
// writing the reason to the error stream. An empty reason is what marks success.
int ExportProgressCommand(const QString& csvPath, CommandIo& io) {
    const QString why = ExportProgress(ProgressStore::DefaultPath(), csvPath);
    if (why.isEmpty()) return 0;
    io.err << "wordstudy: " << QCoreApplication::translate("shell", "cannot export progress: %1").arg(why)
           << Qt::endl;
    return 1;
}

int EvaluateMemoryCommand(const QString& csvPath, CommandIo& io) {
    QString why;
    const auto rows = EvaluateMemory(ProgressStore::DefaultPath(),
                                     {{QStringLiteral("defaults"), DefaultMemoryParameters()}}, &why);
    // The file is written only when the evaluation succeeded and a path was given; a failed write
    // becomes the reason and is reported like a failed evaluation.
    if (why.isEmpty() && !csvPath.isEmpty() && !files::WriteCsvFile(csvPath, MemoryEvaluationCsv(rows)))
        why = QCoreApplication::translate("shell", "cannot write %1").arg(csvPath);
    if (!why.isEmpty()) {
        io.err << "wordstudy: "
               << QCoreApplication::translate("shell", "cannot evaluate the memory model: %1").arg(why)
               << Qt::endl;
        return 1;
    }
    // Without a path the table itself is the output.
    if (csvPath.isEmpty()) io.out << MemoryEvaluationCsv(rows);
    return 0;
}

}  // namespace ws
