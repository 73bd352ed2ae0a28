// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/wordstudycommands.h"

namespace ws {

CommandLine WordStudyCommands() {
    CommandLine commands(
        QStringLiteral("wordstudy"),
        QStringLiteral(
            "蓝桔英语单词听读: children learn the English words of a textbook unit with the\n"
            "word reader, the word list, the word-arrange game, the unit test and dictation;\n"
            "the score report (成绩汇报) shows what every finished answer gave.\n"
            "Without an option the program's window opens on the pack chosen last.\n"
            "\n"
            "Files:\n"
            "  $XDG_DATA_HOME/wordstudy/progress.sqlite   every finished answer (the progress store)\n"
            "  $XDG_DATA_HOME/wordstudy/packs/NAME/       packs installed with wordpack install\n"
            "  $XDG_CONFIG_HOME/wordstudy/wordstudy.conf  the pack chosen last\n"));
    // Each feature's options follow, one Add() each.
    return commands;
}

}  // namespace ws
