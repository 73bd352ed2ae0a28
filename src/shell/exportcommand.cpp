// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/exportcommand.h"

#include "progress/progressstore.h"
#include "review/progressexport.h"

#include <QCoreApplication>

namespace ws {

int ExportProgressCommand(const QString& csvPath, CommandIo& io) {
    const QString why = ExportProgress(ProgressStore::DefaultPath(), csvPath);
    if (why.isEmpty()) return 0;
    io.err << "wordstudy: " << QCoreApplication::translate("shell", "cannot export progress: %1").arg(why)
           << Qt::endl;
    return 1;
}

}  // namespace ws
