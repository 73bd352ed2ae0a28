// SPDX-License-Identifier: GPL-3.0-or-later
// wordpack: makes and adjusts the program's content folders. See README.md.
#include "packer/wordpackcli.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QLoggingCategory>
#include <QTextStream>
#include <QTranslator>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The packer names an unreadable picture itself; the decoders' own notes would only repeat it.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Installed as <prefix>/bin/wordpack beside <prefix>/share/wordstudy/app; the build tree
    // has the same shape.
    const QString share = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/wordstudy"));
    const QString sample = share + QStringLiteral("/app");
    // The system's locale chooses; English needs no file.
    QTranslator translator;
    if (translator.load(QLocale(), QStringLiteral("wordpack"), QStringLiteral("_"), share + QStringLiteral("/translations")))
        app.installTranslator(&translator);
    ws::WordpackCli cli(out, err, sample, ::isatty(STDERR_FILENO) == 1);
    return cli.Run(app.arguments().mid(1));
}
