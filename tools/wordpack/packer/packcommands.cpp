// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/packcommands.h"

#include "packs/packstore.h"
#include "packs/packinstaller.h"
#include "packs/packplaces.h"
#include "store/storeerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ws {

namespace {

// A name as a message may show it: control characters escaped, so the line stays one line.
QString Printable(const QString& name) {
    // Only characters of Unicode's control category change: a line feed (U+000A) becomes the four
    // characters \x0a, while letters of other scripts pass as they are.
    QString out;
    for (const QChar c : name)
        out += c.category() == QChar::Other_Control
                   ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                   : QString(c);
    return out;
}

}  // namespace

// Both streams are held by reference and must outlive this object; the locations are its own copy.
PackCommands::PackCommands(QTextStream& out, QTextStream& err, PackLocations locations)
    : out_(out), err_(err), locations_(std::move(locations)) {}

QString PackCommands::Usage() {
    // The whole text is one translation key, so a change to any line of it leaves existing
    // translations unmatched until they are updated too.
    return QCoreApplication::translate("wordpack",
        "  wordpack install OUT [--name NAME] [--replace]\n"
        "      Copies the content folder OUT into your packs folder\n"
        "      ($XDG_DATA_HOME/wordstudy/packs/NAME, NAME the folder's own name unless\n"
        "      given), where the program offers it in \"选择词库\". An installed pack of\n"
        "      that name is replaced only with --replace. With --system (as root) it goes\n"
        "      where the program finds it for every account instead\n"
        "      (the first folder of $XDG_DATA_DIRS, /usr/local/share, + /wordstudy/packs).\n"
        "  wordpack list\n"
        "      Lists the installed packs with their books, units and word counts, yours\n"
        "      first, then those installed for every account.\n");
}

// Usage errors return before anything is installed. Each such return uses the comma operator: it
// sets *why, then yields 2, so `why` must not be null. Failures of the install itself go to err_
// and leave *why alone.
int PackCommands::Install(const QStringList& args, QString* why) {
    QString pack, name;
    bool replace = false, system = false, options = true;
    for (int i = 0; i < args.size(); ++i) {
        // The first "--" ends the options, so a folder whose name begins with two dashes can still
        // be given: "install -- --old" takes "--old" as OUT.
        if (options && args[i] == QLatin1String("--")) {
            options = false;
        } else if (!options && pack.isEmpty()) {
            pack = args[i];
        } else if (!options) {
            return *why = QCoreApplication::translate("wordpack", "unexpected \"%1\"").arg(args[i]), 2;
        } else if (args[i] == QLatin1String("--replace")) {
            replace = true;
        } else if (args[i] == QLatin1String("--system")) {
            system = true;
        } else if (args[i] == QLatin1String("--name")) {
            // The next argument is taken as the value whatever it looks like, and ++i keeps the
            // loop from reading it again. In "--name --replace" the name is "--replace" and
            // nothing is set to be replaced.
            if (i + 1 >= args.size()) return *why = QCoreApplication::translate("wordpack", "--name needs a value"), 2;
            name = args[++i];
            if (const QString problem = PackLocations::NameProblem(name); !problem.isEmpty())
                return *why = QCoreApplication::translate("wordpack", "\"%1\" cannot be a pack name: %2")
                                  .arg(Printable(name), problem),
                       2;
        } else if (!args[i].startsWith(QLatin1String("--")) && pack.isEmpty()) {
            pack = args[i];
        } else {
            return *why = QCoreApplication::translate("wordpack", "unexpected \"%1\"").arg(args[i]), 2;
        }
    }
    if (pack.isEmpty()) return *why = QCoreApplication::translate("wordpack", "install needs OUT"), 2;
    // Path() drops the last component, so a system root of /usr/local/share/wordstudy/packs gives
    // a data home of /usr/local/share/wordstudy.
    try {
        // The system packs folder is a user data home's packs/, one level up from it.
        const PackLocations target =
            system ? PackLocations(QFileInfo(PackPlaces::SystemInstallRoot()).path()) : locations_;
        const PackInstaller::Result r = PackInstaller(target).Install(pack, name, replace, system);
        // Files left out are only warned about; the install still counts as done and returns 0.
        for (const QString& s : r.skipped)
            err_ << QCoreApplication::translate("wordpack", "warning: %1 is no plain file and was not copied").arg(s)
                 << '\n';
        out_ << QCoreApplication::translate("wordpack", "Installed %1").arg(QDir::toNativeSeparators(r.path)) << '\n';
    } catch (const StoreError& e) {
        err_ << "wordpack: " << QCoreApplication::translate("wordpack", "error: %1").arg(e.message()) << '\n';
        return 1;
    }
    return 0;
}

int PackCommands::List(const QStringList& args, QString* why) {
    if (!args.isEmpty()) return *why = QCoreApplication::translate("wordpack", "list takes no arguments"), 2;
    const QStringList own = locations_.PackNames();
    const PackPlaces places(locations_);
    const QStringList system = places.SystemNames();
    // A copy, because `own` must stay without the system names: the loop below tells the two kinds
    // apart by looking each name up in it.
    QStringList names = own;
    names << system;
    // Having no packs is an answer, not a failure, so the code is 0. The message names the user's
    // folder only, though both places were looked in.
    if (names.isEmpty()) {
        out_ << QCoreApplication::translate("wordpack", "No packs installed in %1.")
                    .arg(QDir::toNativeSeparators(locations_.PacksRoot()))
             << '\n';
        return 0;
    }
    int code = 0;
    for (const QString& name : names) {
        const bool forEveryone = !own.contains(name);
        out_ << (forEveryone ? QCoreApplication::translate("wordpack", "%1 (for every account)").arg(name) : name)
             << '\n';
        // The try sits inside the loop so that one unreadable pack does not hide those after it.
        // Its name is already written by then, and ReadBooks returns before the first book line,
        // so a pack it fails on shows its name without books.
        try {
            for (const BookUnits& book : PackStore::ReadBooks(places.PathOf(name))) {
                QStringList units;
                for (const UnitWordCount& u : book.Units)
                    units << (u.Words == 1 ? QCoreApplication::translate("wordpack", "Unit %1 (1 word)").arg(u.Unit)
                                           : QCoreApplication::translate("wordpack", "Unit %1 (%2 words)").arg(u.Unit).arg(u.Words));
                // One line a book, such as "  Book 1: Unit 1 (12 words), Unit 2 (1 word)".
                out_ << "  "
                     << QCoreApplication::translate("wordpack", "Book %1: %2")
                            .arg(book.Book)
                            .arg(units.join(QCoreApplication::translate("wordpack", ", ")))
                     << '\n';
            }
        } catch (const StoreError& e) {
            // The two streams buffer separately. Flushing out_ first and err_ afterwards keeps the
            // error under its pack's name when both go to one terminal.
            out_.flush();
            err_ << "wordpack: " << QCoreApplication::translate("wordpack", "error: %1").arg(name + QStringLiteral(": ") + e.message())
                 << '\n';
            err_.flush();
            // Stays 1 whatever the later packs give, so a single failure shows in the exit code.
            code = 1;
        }
    }
    return code;
}

}  // namespace ws
