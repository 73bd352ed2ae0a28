// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wordpack command line: build, select, show, install, list, --help and --version.

#include "packer/contentpacker.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cstdint>

namespace ws {

class WordpackCli {
public:
    // `sampleAppContent`: the application content packed when a source has no app/ folder.
    // `progressOnTerminal`: the error stream is a terminal, so progress is a bar drawn in place.
    WordpackCli(QTextStream& out, QTextStream& err, QString sampleAppContent, bool progressOnTerminal = false);

    // `args` without the program name. Returns the exit code: 0 done, 1 failed, 2 bad usage.
    int Run(const QStringList& args);

    static QString Usage();
    // The closing summary of a build.
    static QString Summary(const PackResult& r, const QString& out);

private:
    // The build's options as the parser found them: 0, or the exit status of a bad value.
    int BuildOptions(const QCommandLineParser& parser, PackOptions* options);
    int Build(const QStringList& positional, PackOptions options);
    int Select(const QStringList& args, const QString& book, const QString& unit);
    int Show(const QStringList& args);
    int BadUsage(const QString& why);
    // The error stream after the program's name, which every error line starts with.
    QTextStream& Error();

    QTextStream& out_;
    QTextStream& err_;
    QString sampleAppContent_;
    bool progressOnTerminal_;
    bool quiet_ = false;
};

}  // namespace ws
