// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's command line: a table of options, each either a switch or a command that
// runs in place of the window. --help, --version and --quiet are built in; a feature adds its
// option with Add() (see wordstudycommands.cpp). Parsing needs no display and no
// QCoreApplication, so --help works where no window can open.

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <vector>

namespace ws {

// Where a command writes: results to `out`, errors to `err`; `quiet` asks for nothing but
// errors (for scripts).
struct CommandIo {
    QTextStream& out;
    QTextStream& err;
    bool quiet = false;
};

struct CommandOption {
    QString name;         // without the dashes: "export-progress"
    QString valueName;    // "FILE.csv"; empty for an option without a value
    QString description;  // one line of --help, in English: translated when printed (mark it
                          // with QT_TRANSLATE_NOOP("shell", …))
    // Runs in place of the window and returns the exit status. Empty for a switch that only
    // changes how the window or another command runs (`Invocation::switches`).
    std::function<int(const QString& value, CommandIo& io)> run;
    bool optionalValue = false;  // the value may be left out (then empty)
};

class CommandLine {
public:
    static constexpr int kBadUsage = 2;

    // `program`: the name in the messages; `about`: the lines --help starts with (English,
    // translated as the descriptions are).
    CommandLine(QString program, QString about);

    void Add(CommandOption option);

    struct Invocation {
        bool startWindow = true;
        const CommandOption* command = nullptr;  // the one command given, if any
        QString value;                           // its value
        QStringList switches;                    // switches given, by name
        bool quiet = false;
        bool help = false;
        bool version = false;
        QString error;  // bad usage: what was wrong
    };
    // `args` without the program's name. Qt's own GUI options (-platform NAME, -style NAME,
    // -reverse …) are left for QApplication.
    Invocation Parse(const QStringList& args) const;

    // --help, --version, the command or the usage error: the exit status. Call only when
    // `!startWindow`; a command needing Qt runs under the caller's QCoreApplication.
    int Execute(const Invocation& invocation, QTextStream& out, QTextStream& err) const;

    QString Help() const;
    QString VersionLine() const;

private:
    const CommandOption* Find(const QString& name) const;

    QString program_;
    QString about_;
    std::vector<CommandOption> options_;
};

}  // namespace ws
