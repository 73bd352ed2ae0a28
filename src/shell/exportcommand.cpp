// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/exportcommand.h"

#include "progress/progressstore.h"
#include "review/progressexport.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>

namespace ws {

std::optional<int> RunExportCommand(int argc, char** argv) {
    static const QString option = QStringLiteral("--export-progress");
    std::optional<QString> target;
    bool asked = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == option) {
            asked = true;
            if (i + 1 < argc) target = QString::fromLocal8Bit(argv[++i]);
        } else if (arg.startsWith(option + QLatin1Char('='))) {
            asked = true;
            target = arg.mid(option.size() + 1);
        }
    }
    if (!asked) return std::nullopt;
    auto fail = [](const QString& why) {
        std::fprintf(stderr, "wordstudy: %s\n", why.toLocal8Bit().constData());
        return 1;
    };
    if (!target || target->isEmpty())
        return fail(QStringLiteral("--export-progress needs the CSV file to write, e.g. "
                                   "wordstudy --export-progress progress.csv"));
    // No display: a core application is enough for the SQL driver and the data folders.
    QCoreApplication app(argc, argv);
    const QString why = ExportProgress(ProgressStore::DefaultPath(), *target);
    if (!why.isEmpty()) return fail(QStringLiteral("cannot export progress: ") + why);
    return 0;
}

}  // namespace ws
