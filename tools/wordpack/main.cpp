// SPDX-License-Identifier: GPL-3.0-or-later
// wordpack: makes and adjusts the program's content folders. See README.md.
#include "packer/wordpackcli.h"
#include "platform/programtranslations.h"

#include <QGuiApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

namespace {

QtMessageHandler g_qtDefault = nullptr;

// A GUI application looks for the session's runtime folder, which the packer never uses; Qt's
// note that a console session has none would only puzzle a teacher.
void DropRuntimeNote(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))) return;
    if (g_qtDefault) g_qtDefault(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
    g_qtDefault = qInstallMessageHandler(DropRuntimeNote);
    // No window is ever shown, but Qt SVG's text needs the font database, which only a GUI
    // application has: the offscreen platform gives one without a display, whatever the
    // session asks for.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The packer names an unreadable picture itself; the decoders' own notes would only repeat it.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Installed as <prefix>/bin/wordpack beside <prefix>/share/wordstudy/app; the build tree
    // has the same shape.
    const QString share = QDir::cleanPath(QGuiApplication::applicationDirPath() + QStringLiteral("/../share/wordstudy"));
    const QString sample = share + QStringLiteral("/app");
    // The system's locale chooses; English needs no file. The layers below the packer speak
    // through the program's own catalog.
    const ws::ProgramTranslations translations({QStringLiteral("wordpack"), QString::fromLatin1(ws::ProgramTranslations::kCatalog)},
                                               ws::ProgramTranslations::When::ChineseLocale,
                                               share + QStringLiteral("/translations"));
    ws::WordpackCli cli(out, err, sample, ::isatty(STDERR_FILENO) == 1);
    return cli.Run(app.arguments().mid(1));
}
