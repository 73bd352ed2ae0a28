// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/version.h"
#include "shell/commandline.h"
#include "shell/wordstudycommands.h"

#include <gtest/gtest.h>

#include <QString>

namespace ws {
namespace {

// Runs the program's command line inside the test, without starting a process. RunCommand takes
// the real command table, adds four commands of its own, parses the arguments and executes the
// result unless the window is to open, catching both output streams in strings. The table of rows
// checks exit status and streams through it; the tests after it look at the value and quiet switch
// a command received, and at the help text.
struct Outcome {
    bool startWindow;
    int status;
    QString out, err;
};

// The program's table with one command taking a value and one switch, as features add them.
Outcome RunCommand(const QStringList& args, QString* ranWith = nullptr, bool* ranQuiet = nullptr) {
    // A new table for each call, so the commands added below never meet those of an earlier call.
    CommandLine commands = WordStudyCommands();
    // The lambda copies the two pointers, so it writes to the caller's variables, and skips them
    // when the caller passed none.
    commands.Add({QStringLiteral("export"), QStringLiteral("FILE.csv"), QStringLiteral("writes it"),
                  [=](const QString& value, CommandIo& io) {
                      if (ranWith) *ranWith = value;
                      if (ranQuiet) *ranQuiet = io.quiet;
                      if (!io.quiet) io.out << "written\n";
                      // The returned number becomes the exit status: bad.csv gives 1 although
                      // "written" has already been printed.
                      return value == QLatin1String("bad.csv") ? 1 : 0;
                  }});
    // The empty value name makes this a command without a value, so --init=x is a usage error.
    commands.Add({QStringLiteral("init"), {}, QStringLiteral("makes it"),
                  [](const QString&, CommandIo&) { return 0; }});
    // The closing true makes the value optional. An empty value then means it was left out,
    // because --score= is refused with status 2 before the command runs.
    commands.Add({QStringLiteral("score"), QStringLiteral("FILE.csv"), QStringLiteral("maybe to a file"),
                  [](const QString& value, CommandIo& io) {
                      io.out << (value.isEmpty() ? QStringLiteral("printed\n") : "to " + value + '\n');
                      return 0;
                  },
                  true});
    // It has no function to run, so giving it alone still opens the window.
    commands.Add({QStringLiteral("fullscreen"), {}, QStringLiteral("a switch"), {}});
    const CommandLine::Invocation in = commands.Parse(args);
    Outcome o{in.startWindow, 0, {}, {}};
    // Usage errors come this way too: Execute writes their message to err and returns 2. When the
    // window is to open, the status stays 0 and both strings stay empty.
    if (!in.startWindow) {
        QTextStream out(&o.out), err(&o.err);
        o.status = commands.Execute(in, out, err);
    }
    return o;
}

struct Row {
    const char* name;
    QStringList args;
    bool startWindow;
    int status;
    QString outHas;  // stdout contains it (empty: stdout stays empty)
    QString errHas;  // stderr contains it (empty: stderr stays empty)
};

// GoogleTest finds this by the argument's namespace and prints the row's name in place of its raw
// bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class CommandLineRows : public ::testing::TestWithParam<Row> {};

TEST_P(CommandLineRows, ExitStatusAndStreams) {
    const Row& r = GetParam();
    const Outcome o = RunCommand(r.args);
    EXPECT_EQ(o.startWindow, r.startWindow);
    // For a row that opens the window nothing was executed, so its status and texts are not
    // compared.
    if (r.startWindow) return;
    EXPECT_EQ(o.status, r.status);
    // The empty case needs its own branch because every string contains the empty string, and
    // unexpected output would pass.
    EXPECT_TRUE(r.outHas.isEmpty() ? o.out.isEmpty() : o.out.contains(r.outHas)) << o.out.toStdString();
    EXPECT_TRUE(r.errHas.isEmpty() ? o.err.isEmpty() : o.err.contains(r.errHas)) << o.err.toStdString();
}

// Built from ProgramVersion(), so the expected line follows the program's version.
const QString kVersionLine = QStringLiteral("wordstudy ") + QString::fromLatin1(ProgramVersion()) + '\n';

// Three statuses are told apart: 0 for success, 1 for a command that ran and failed, 2 for
// arguments that were refused. Each row with status 2 also requires stdout to stay empty, and the
// rows with 0 or 1 that execute require an empty stderr.
INSTANTIATE_TEST_SUITE_P(
    Parse, CommandLineRows,
    ::testing::Values(
        Row{"NoArgumentsOpenTheWindow", {}, true, 0, {}, {}},
        Row{"QtsOwnOptionsAreLeftToQt", {"-platform", "offscreen", "--style=fusion", "-reverse"}, true, 0, {}, {}},
        Row{"ASwitchOpensTheWindow", {"--fullscreen"}, true, 0, {}, {}},
        Row{"Help", {"--help"}, false, 0, "--export FILE.csv", {}},
        Row{"HelpShort", {"-h"}, false, 0, "Exit status:", {}},
        Row{"HelpWinsOverACommand", {"--export", "a.csv", "--help"}, false, 0, "Usage: wordstudy", {}},
        Row{"Version", {"--version"}, false, 0, kVersionLine, {}},
        Row{"CommandWithValue", {"--export", "a.csv"}, false, 0, "written", {}},
        Row{"CommandWithEqualsValue", {"--export=a.csv"}, false, 0, "written", {}},
        Row{"CommandFailing", {"--export", "bad.csv"}, false, 1, "written", {}},
        Row{"QuietCommandPrintsNothing", {"--quiet", "--export", "a.csv"}, false, 0, {}, {}},
        Row{"UnknownOption", {"--frobnicate"}, false, 2, {}, "wordstudy: unknown option \"--frobnicate\""},
        Row{"UnknownShortOption", {"-x"}, false, 2, {}, "wordstudy: unknown option \"-x\""},
        Row{"StrayArgument", {"file.txt"}, false, 2, {}, "wordstudy: unexpected \"file.txt\""},
        Row{"ValueMissing", {"--export"}, false, 2, {}, "--export needs FILE.csv"},
        Row{"ValueEmpty", {"--export="}, false, 2, {}, "--export needs FILE.csv"},
        Row{"ValueOnASwitch", {"--init=x"}, false, 2, {}, "--init takes no value"},
        Row{"TwoCommands", {"--init", "--export", "a.csv"}, false, 2, {}, "cannot be given together"},
        Row{"ACommandTwice", {"--init", "--init"}, false, 2, {}, "--init given twice"},
        Row{"UsageErrorPointsToHelp", {"--nope"}, false, 2, {}, "Try \"wordstudy --help\""},
        Row{"OptionalValueGiven", {"--score", "a.csv"}, false, 0, "to a.csv", {}},
        Row{"OptionalValueWithEquals", {"--score=a.csv"}, false, 0, "to a.csv", {}},
        Row{"OptionalValueLeftOut", {"--score"}, false, 0, "printed", {}},
        Row{"OptionalValueLeftOutBeforeAnOption", {"--score", "--quiet"}, false, 0, "printed", {}},
        Row{"OptionalValueEmptyAfterEquals", {"--score="}, false, 2, {}, "--score needs FILE.csv"},
        Row{"HelpShowsAnOptionalValue", {"--help"}, false, 0, "--score [FILE.csv]", {}}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

TEST(CommandLine, ACommandGetsItsValueAndTheQuietSwitchWhereverGiven) {
    QString value;
    bool quiet = false;
    RunCommand({"--export", "--quiet", "--quiet"}, &value, &quiet);
    // The word after an option needing a value is that value, even when it looks like an option.
    EXPECT_EQ(value, "--quiet");
    // The first --quiet was used up as the value of --export, so only the second can have set
    // this.
    EXPECT_TRUE(quiet);
    // The command overwrites both variables on each run; here the switch is the short form and
    // follows a value joined by an equals sign.
    RunCommand({"--export=x.csv", "-q"}, &value, &quiet);
    EXPECT_EQ(value, "x.csv");
    EXPECT_TRUE(quiet);
}

TEST(CommandLine, HelpNamesEveryOptionAndTheFilesOnePerLine) {
    const QString help = RunCommand({"--help"}).out;
    // The blank after --init matters: the command has no value, so its name must be followed by
    // space and not by a value's name.
    for (const char* line : {"--help", "--version", "--quiet", "--export FILE.csv", "--init ",
                             "--fullscreen", "wordstudy.conf", "progress.sqlite"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(line))) << line;
}

}  // namespace
}  // namespace ws
