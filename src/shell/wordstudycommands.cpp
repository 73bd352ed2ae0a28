// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/wordstudycommands.h"

#include "classserver/servercommands.h"
#include "progress/progressstore.h"
#include "shell/exportcommand.h"

#include <QCoreApplication>

namespace ws {

// Builds the table of command-line options that RunWordStudy consults before any application
// object exists. The texts are therefore only marked for translation here, in the context "shell",
// and stay plain literals. Each row joins an option's name, its value's name and help text to a
// handler, which gets the value and the command's streams and returns the feature's result. No
// handler runs while the table is being built.
CommandLine WordStudyCommands() {
    CommandLine commands(
        QStringLiteral("wordstudy"),
        QStringLiteral(QT_TRANSLATE_NOOP("shell",
            "蓝桔英语单词听读: children learn the English words of a textbook unit with the\n"
            "word reader, the word list, the word-arrange game, the unit test and dictation;\n"
            "the score report (成绩汇报) shows what every finished answer gave.\n"
            "Without an option the program's window opens on the pack chosen last.\n"
            "\n"
            "Files:\n"
            "  $XDG_DATA_HOME/wordstudy/progress.sqlite   every finished answer (the progress store)\n"
            "  $XDG_DATA_HOME/wordstudy/packs/NAME/       packs installed with wordpack install\n"
            "  $XDG_CONFIG_HOME/wordstudy/wordstudy.conf  the pack chosen last; review_words=N, the\n"
            "                                             words of one review (20 unless set)\n"
            "  $XDG_CONFIG_HOME/wordstudy/server.conf     the class's school server (else /etc/xdg)\n")));
    // Each feature's options follow, one Add() each.
    commands.Add({QStringLiteral("export-progress"), QStringLiteral("FILE.csv"),
                  QStringLiteral(QT_TRANSLATE_NOOP("shell", "write every learner's words with their review figures as CSV")),
                  [](const QString& file, CommandIo& io) { return ExportProgressCommand(file, io); }});
    // The closing `true` lets FILE be left out, which the row above does not allow; the figures
    // are then printed.
    commands.Add({QStringLiteral("evaluate-memory"), QStringLiteral("FILE.csv"),
                  QStringLiteral(QT_TRANSLATE_NOOP("shell", "how well the memory model predicts each learner's spelling, as CSV (without FILE: printed)")),
                  [](const QString& file, CommandIo& io) { return EvaluateMemoryCommand(file, io); },
                  true});
    // The empty value name marks an option that takes no value, so the handler ignores its first
    // argument.
    commands.Add({QStringLiteral("sync"), {},
                  QStringLiteral(QT_TRANSLATE_NOOP("shell", "send the answers not yet on the class's server")),
                  [](const QString&, CommandIo& io) {
                      // Declared before the stream that writes into it, so that it is destroyed
                      // after that stream.
                      QString none;
                      QTextStream quiet(&none);
                      // Quiet diverts only the ordinary output into the discarded string; errors
                      // still reach io.err.
                      return SyncCommand(ProgressStore::DefaultPath(), io.quiet ? quiet : io.out,
                                         io.err);
                  }});
    commands.Add({QStringLiteral("init-server"), {},
                  QStringLiteral(QT_TRANSLATE_NOOP("shell", "set up server.conf's class on the server (as PGUSER, its owner)")),
                  [](const QString&, CommandIo& io) { return InitServerCommand(io.out, io.err); }});
    // Without a value the option opens the class report's window, which RunWordStudy starts
    // before the table is read.
    commands.Add({QStringLiteral("class-report"), QStringLiteral("FILE.csv"),
                  QStringLiteral(QT_TRANSLATE_NOOP("shell", "the class report as CSV (without FILE: its window)")),
                  [](const QString& path, CommandIo& io) {
                      // As the first argument, "--class-report out.csv" gets here with "out.csv",
                      // while "--class-report -x.csv" opens the window, because a following
                      // argument that starts with '-' is not taken as the value.
                      QString none;
                      QTextStream quiet(&none);
                      return ClassReportCommand(path, io.quiet ? quiet : io.out, io.err);
                  }});
    return commands;
}

}  // namespace ws
