// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/servercommand.h"

#include "classserver/servercommands.h"
#include "progress/progressstore.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace ws {

// Chooses a server command by the first argument alone and returns its exit status. For other
// arguments it returns nullopt before creating a QCoreApplication, so the caller can still create
// its own application object.
std::optional<int> RunServerCommand(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    // With no arguments value(0) is an empty string, which matches neither option.
    const bool sync = args.value(0) == QLatin1String("--sync");
    const bool init = args.value(0) == QLatin1String("--init-server");
    if (!sync && !init) return std::nullopt;
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    if (sync) {
        if (args.size() > 1) {
            err << QStringLiteral("--sync 不带参数。") << Qt::endl;
            return 1;
        }
        return SyncCommand(ProgressStore::DefaultPath(), out, err);
    }
    return InitServerCommand(args.mid(1), out, err);
}

}  // namespace ws
