// wordpack: makes and adjusts the program's content folders. See README.md.
#include "packer/wordpackcli.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Installed as <prefix>/bin/wordpack beside <prefix>/share/wordstudy/app; the build tree
    // has the same shape.
    const QString sample = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                           QStringLiteral("/../share/wordstudy/app"));
    ws::WordpackCli cli(out, err, sample);
    return cli.Run(app.arguments().mid(1));
}
