// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/commandline.h"

#include "platform/version.h"

#include <QCoreApplication>

#include <algorithm>

namespace ws {

namespace {

// QApplication's own options (taken out of argv by it), with and without a value: a desktop
// or a test may pass them, and they are no usage error of this program.
bool IsQtOptionWithValue(const QString& name) {
    // Names are compared without dashes and exactly, so an option missing from this list and from
    // the switches below is reported as unknown.
    static const QStringList names{
        QStringLiteral("platform"),   QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"), QStringLiteral("plugin"),
        QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"), QStringLiteral("style"),
        QStringLiteral("stylesheet"), QStringLiteral("session"),
        QStringLiteral("display"),    QStringLiteral("geometry"),
        QStringLiteral("title"),      QStringLiteral("name")};
    return names.contains(name);
}

bool IsQtSwitch(const QString& name) {
    static const QStringList names{QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                   QStringLiteral("nograb"), QStringLiteral("dograb")};
    return names.contains(name);
}

}  // namespace

CommandLine::CommandLine(QString program, QString about)
    : program_(std::move(program)), about_(std::move(about)) {}

void CommandLine::Add(CommandOption option) { options_.push_back(std::move(option)); }

// The pointer goes into `options_`, so a later Add() may make it invalid.
const CommandOption* CommandLine::Find(const QString& name) const {
    const auto it = std::find_if(options_.begin(), options_.end(),
                                 [&](const CommandOption& o) { return o.name == name; });
    return it == options_.end() ? nullptr : &*it;
}

// Reads the arguments from left to right and stops at the first error. --help and --version do not
// end the loop, so a mistake after them is still found: `--help --bogus` is bad usage. The
// Invocation points at an option of this object, so add all options first and keep the object
// while the result is in use.
CommandLine::Invocation CommandLine::Parse(const QStringList& args) const {
    Invocation in;
    // Returns a copy of what was gathered so far, with the error set; Execute looks at the error
    // before anything else.
    const auto fail = [&in](const QString& why) {
        in.error = why;
        in.startWindow = false;
        return in;
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            in.help = true;
            continue;
        }
        if (arg == QLatin1String("-V") || arg == QLatin1String("--version")) {
            in.version = true;
            continue;
        }
        if (arg == QLatin1String("-q") || arg == QLatin1String("--quiet")) {
            in.quiet = true;
            continue;
        }
        if (!arg.startsWith(QLatin1String("--"))) {
            // Qt takes its options with one dash (and accepts two).
            const QString qt = arg.mid(1);
            if (arg.startsWith('-') && IsQtSwitch(qt)) continue;
            if (arg.startsWith('-') && IsQtOptionWithValue(qt)) {
                // Steps over the option's value, which would otherwise be taken for an unexpected
                // argument.
                ++i;
                continue;
            }
            return fail(arg.startsWith('-') ? QCoreApplication::translate("shell", "unknown option \"%1\"").arg(arg)
                                            : QCoreApplication::translate("shell", "unexpected \"%1\"").arg(arg));
        }
        QString name = arg.mid(2);
        QString value;
        bool hasValue = false;
        // Only the first '=' splits, so `--export-progress=a=b.csv` gives the value `a=b.csv`.
        if (const qsizetype eq = name.indexOf('='); eq >= 0) {
            value = name.mid(eq + 1);
            name.truncate(eq);
            hasValue = true;
        }
        // The program's own table is asked first, so an option added under one of Qt's names hides
        // Qt's.
        const CommandOption* option = Find(name);
        if (!option) {
            if (IsQtSwitch(name) && !hasValue) continue;
            if (IsQtOptionWithValue(name)) {
                // With `--style=NAME` the value is in the same argument; with `--style NAME` the
                // next one has to be skipped too.
                if (!hasValue) ++i;
                continue;
            }
            return fail(QCoreApplication::translate("shell", "unknown option \"--%1\"").arg(name));
        }
        if (option->valueName.isEmpty()) {
            if (hasValue) return fail(QCoreApplication::translate("shell", "--%1 takes no value").arg(name));
        } else if (!hasValue && option->optionalValue) {
            // An argument that starts with a dash is left to be parsed as an option of its own;
            // such a value has to be given with '='.
            if (i + 1 < args.size() && !args[i + 1].startsWith('-')) value = args[++i];
        } else if (!hasValue) {
            if (i + 1 >= args.size())
                return fail(QCoreApplication::translate("shell", "--%1 needs %2").arg(name, option->valueName));
            // A required value is taken as it stands, even if it starts with a dash.
            value = args[++i];
        }
        // An empty value, as in `--export-progress=`, counts as missing. It passes only where the
        // value is optional and no '=' was written.
        if (!option->valueName.isEmpty() && value.isEmpty() && !(option->optionalValue && !hasValue))
            return fail(QCoreApplication::translate("shell", "--%1 needs %2").arg(name, option->valueName));
        // An option without `run` is a switch: its name is noted once, however often it is given,
        // and it does not keep the window from starting.
        if (!option->run) {
            if (!in.switches.contains(name)) in.switches << name;
            continue;
        }
        if (in.command && in.command != option)
            return fail(QCoreApplication::translate("shell", "--%1 and --%2 cannot be given together")
                            .arg(in.command->name, name));
        // Refused even for the same command, since there is room for one value only.
        if (in.command) return fail(QCoreApplication::translate("shell", "--%1 given twice").arg(name));
        in.command = option;
        in.value = value;
    }
    // Switches and --quiet alone leave `startWindow` true.
    if (in.help || in.version || in.command) in.startWindow = false;
    return in;
}

// The order decides what wins: an error, then --help, then --version, then the command. A command
// given along with --help is therefore not run.
int CommandLine::Execute(const Invocation& in, QTextStream& out, QTextStream& err) const {
    if (!in.error.isEmpty()) {
        err << program_ << ": " << in.error << '\n'
            << QCoreApplication::translate("shell", "Try \"%1 --help\" for more information.\n").arg(program_);
        err.flush();
        return kBadUsage;
    }
    if (in.help || in.version) {
        // Help() ends with its own line break, VersionLine() does not.
        out << (in.help ? Help() : VersionLine() + '\n');
        out.flush();
        return 0;
    }
    if (!in.command) return 0;
    CommandIo io{out, err, in.quiet};
    const int status = in.command->run(in.value, io);
    // The streams buffer what is written, so it is pushed out before the status goes back to the
    // caller.
    out.flush();
    err.flush();
    return status;
}

QString CommandLine::VersionLine() const {
    return program_ + ' ' + QString::fromLatin1(ProgramVersion());
}

// Texts are translated at each call, not when options are added, so the translations installed by
// then apply.
QString CommandLine::Help() const {
    struct Row {
        QString left, description;
    };
    std::vector<Row> rows{
        {QStringLiteral("-h, --help"), QCoreApplication::translate("shell", "print this help and end")},
        {QStringLiteral("-V, --version"), QCoreApplication::translate("shell", "print the version and end")},
        {QStringLiteral("-q, --quiet"), QCoreApplication::translate("shell", "print nothing but errors (for scripts)")}};
    // Four spaces stand where the built-in rows have a short form such as `-h, `, so the long
    // names line up. An optional value is shown in brackets.
    for (const CommandOption& o : options_)
        rows.push_back({QStringLiteral("    --") + o.name +
                            (o.valueName.isEmpty() ? QString()
                             : o.optionalValue    ? QStringLiteral(" [") + o.valueName + ']'
                                                  : ' ' + o.valueName),
                        QCoreApplication::translate("shell", o.description.toUtf8().constData())});
    // The widest left column sets the place of the descriptions: if that is `    --export-progress
    // FILE.csv` with 30 characters, each left column is padded to 32.
    qsizetype width = 0;
    for (const Row& r : rows) width = std::max(width, r.left.size());
    QString text = QCoreApplication::translate("shell", "Usage: %1 [OPTION]...\n").arg(program_) +
                   QCoreApplication::translate("shell", about_.toUtf8().constData()) + QCoreApplication::translate("shell", "\nOptions:\n");
    for (const Row& r : rows)
        text += QStringLiteral("  ") + r.left.leftJustified(width + 2) + r.description + '\n';
    text += QCoreApplication::translate("shell",
        "\nExit status:\n"
        "  0  done (also after --help and --version)\n"
        "  1  failed; the reason is on standard error\n"
        "  2  bad usage\n");
    return text;
}

}  // namespace ws
