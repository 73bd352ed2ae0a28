// SPDX-License-Identifier: GPL-3.0-or-later
// wordpack: makes and adjusts the program's content folders. See README.md.
#include "packer/wordpackcli.h"
#include "platform/programtranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTextStream>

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
    // The system's locale chooses; English needs no file. The layers below the packer speak
    // through the program's own catalog.
    const ws::ProgramTranslations translations({QStringLiteral("wordpack"), QString::fromLatin1(ws::ProgramTranslations::kCatalog)},
                                               ws::ProgramTranslations::When::ChineseLocale,
                                               share + QStringLiteral("/translations"));
    ws::WordpackCli cli(out, err, sample, ::isatty(STDERR_FILENO) == 1);
    return cli.Run(app.arguments().mid(1));
}
