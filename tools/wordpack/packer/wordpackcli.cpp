// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/wordpackcli.h"

#include "packer/contentpacker.h"
#include "packer/packcommands.h"
#include "packer/progressreporter.h"
#include "packer/soundconverter.h"

#include "packs/contentlocation.h"
#include "packs/packstore.h"
#include "platform/services.h"
#include "platform/version.h"
#include "store/appfolder.h"
#include "store/appsettings.h"
#include "store/contentlock.h"
#include "store/mdbtablereader.h"
#include "store/mdu_mycrypto.h"
#include "store/moduledb2.h"
#include "store/settingswriter.h"
#include "store/storeerror.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace ws {

namespace {

// Message boxes of the word store become lines on the error stream.
class StreamPrompter : public Prompter {
public:
    // The stream is borrowed and may be null, in which case messages are dropped; `select` uses
    // that, `show` passes the error stream.
    explicit StreamPrompter(QTextStream* err) : err_(err) {}
    // Nobody is asked: every question is answered with Ok at once, whatever buttons it offers, so
    // a command can run in a script.
    PromptAnswer Ask(const QString& text, const QString&, PromptButtons, PromptIcon) override {
        if (err_) *err_ << "wordpack: " << text << Qt::endl;
        return PromptAnswer::Ok;
    }

private:
    QTextStream* err_;
};

// Pauses the word store asks for through its Sleeper take no time here.
class NoSleep : public Sleeper {
public:
    void Sleep(int) override {}
};

// The word store over a content folder, as the program opens it.
struct Store {
    // The root is made absolute first, so the store does not depend on the working directory.
    // Construction may throw a StoreError, which is why the commands build a Store inside their
    // try block.
    explicit Store(const QString& root, QTextStream* messages)
        : folder(QFileInfo(root).absoluteFilePath()),
          lock(folder.root()),
          settings(AppSettings::Load(folder)),
          crypto(folder),
          prompter(messages),
          db(folder, crypto, settings, reader, prompter, sleeper) {}
    // The order of these members matters. They are built from top to bottom, and each takes what
    // stands above it: settings and crypto need the folder, and db needs nearly all of them. They
    // are destroyed in reverse, so db goes first and the lock outlives everything that was opened
    // under it.
    AppFolder folder;
    ContentLock lock;
    AppSettings settings;
    mdu_MyCrypto crypto;
    MdbTableReader reader;
    StreamPrompter prompter;
    NoSleep sleeper;
    ModuleDB2 db;
};

// For numbers given as options. Text that is not a number, overflow and a value outside low to
// high all give no value, and the caller words the message.
std::optional<int> Number(const QString& text, int low, int high) {
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    if (!ok || v < low || v > high) return std::nullopt;
    return v;
}

}  // namespace

// The streams are used by reference and must outlive this object. Results go to `out`; progress,
// notes, warnings and errors go to `err`, so a script can read the two apart.
WordpackCli::WordpackCli(QTextStream& out, QTextStream& err, QString sampleAppContent, bool progressOnTerminal)
    : out_(out), err_(err), sampleAppContent_(std::move(sampleAppContent)), progressOnTerminal_(progressOnTerminal) {}

// The help of the pack commands is fetched from PackCommands and stands between two translated
// blocks. Most limits in the text are plain words, not taken from constants: a change to a range
// checked in Select, BuildOptions or the word list reader has to be repeated here.
QString WordpackCli::Usage() {
    return QCoreApplication::translate("wordpack",
        "wordpack makes the content folder of the word study program from your own word list.\n"
        "\n"
        "Usage:\n"
        "  wordpack build SRC OUT [--password PW] [--fit cover|contain|auto] [--no-speak] [--voice NAME]\n"
        "                         [--max-seconds N]\n"
        "      SRC is a folder with the word list (words.tsv, words.csv, words.xlsx or words.ods)\n"
        "      and a picture and a sound per word, named after the word: English.jpg (or .png,\n"
        "      .webp, .svg, .bmp, .gif, .tif) and English.mp3 (or .wav, .ogg, .opus, .flac, or a\n"
        "      phone's .m4a, .aac, .amr, .awb, .3gp); a phrase's final . ? ! may be left out of\n"
        "      the names. Writes the content folder OUT, which must not exist yet or must be\n"
        "      empty, with the whole report of the build in OUT/wordpack-report.txt.\n"
        "      --password PW  1 to 20 characters that protect the databases; without it a\n"
        "                     password is made up and kept in OUT/wordstudy.ini.\n"
        "      --fit auto     clip art (a plain or transparent border, or a shape far from the\n"
        "                     box's) is shown whole on white or its own border colour, a photo\n"
        "                     fills the box (the default);\n"
        "      --fit cover    every picture fills the 400 x 260 picture box, cut to fit;\n"
        "      --fit contain  every picture is shown whole, the rest of the box filled.\n"
        "      --speak-missing  words without a recording are spoken by the packer (the default);\n"
        "      --no-speak       they stay silent.\n"
        "      --voice NAME   the espeak-ng voice that speaks them (default en-gb).\n"
        "      --max-seconds N  a word's sound is cut to its first N seconds after its silence\n"
        "                     (1 to 30, default 6), with a warning naming the recording.\n"
        "  wordpack select OUT --book B --unit U\n"
        "      Makes the program study book B (0 to 6), unit U (0 to 32767) of the content\n"
        "      folder OUT.\n"
        "  wordpack show OUT\n"
        "      Prints the book and unit the program will study and the words of its three\n"
        "      sections: English, Chinese, Composition.\n") +
        PackCommands::Usage() +
        QCoreApplication::translate("wordpack",
        "  wordpack --help\n"
        "      Prints this text.\n"
        "  wordpack --version\n"
        "      Prints the version.\n"
        "  --quiet (or -q), with any command\n"
        "      No progress, notes or summary: only warnings and errors, for scripts.\n"
        "\n"
        "Exit status: 0 done, 1 failed (the reason on standard error, each line starting\n"
        "with \"wordpack:\"), 2 bad usage.\n"
        "\n"
        "The word list is a table saved from a spreadsheet (tab-separated text, comma-separated\n"
        "text in UTF-8 or GBK, or the spreadsheet file itself). Its first line names the columns,\n"
        "in any order:\n"
        "  Book         0 to 6 (0 is the preparatory book)\n"
        "  Unit         0 to 32767: the unit in the book\n"
        "  Section      1, 2 or 3 (the reader's three sections)\n"
        "  Composition  0 for a word the game may use, another number (to 32767) for a phrase\n"
        "  English      the word; also the name of its picture and sound files\n"
        "  Chinese      its meaning\n"
        "Other columns are ignored. A unit holds at most 32767 words. Put an app folder\n"
        "(appvoice/, AppPics/, Pics/ljy.jpg) into SRC to use your own application content.\n");
}

int WordpackCli::BadUsage(const QString& why) {
    // One line of what was wrong and where the whole help is, as other tools answer.
    err_ << "wordpack: " << why << '\n'
         << QCoreApplication::translate("wordpack", "Try \"wordpack --help\" for more information.") << '\n';
    // Flushed here because Run returns straight away with this result and skips its own flush at
    // the end.
    err_.flush();
    // Returning the exit status lets a caller report and leave in one statement.
    return 2;
}

// Begins a line and hands back the stream; the caller adds the text and the line end. It does not
// flush, which is left to the end of Run.
QTextStream& WordpackCli::Error() {
    err_ << "wordpack: ";
    return err_;
}

namespace {

// Every option of every command, so they may stand anywhere (also before the command, also
// bundled as -qV) and `--` ends them; which command takes which is checked after parsing.
struct Options {
    // Help and version are ordinary options here, not the parser's built-in ones, so Run prints
    // its own text and returns a status instead of the parser ending the process.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}};
    QCommandLineOption version{{QStringLiteral("V"), QStringLiteral("version")}};
    QCommandLineOption quiet{{QStringLiteral("q"), QStringLiteral("quiet")}};
    // The third argument names a value, and that is what makes an option take one; the options
    // without it are plain switches.
    QCommandLineOption password{QStringLiteral("password"), {}, QStringLiteral("PW")};
    QCommandLineOption fit{QStringLiteral("fit"), {}, QStringLiteral("FIT")};
    QCommandLineOption voice{QStringLiteral("voice"), {}, QStringLiteral("NAME")};
    QCommandLineOption maxSeconds{QStringLiteral("max-seconds"), {}, QStringLiteral("N")};
    QCommandLineOption speakMissing{QStringLiteral("speak-missing")};
    QCommandLineOption noSpeak{QStringLiteral("no-speak")};
    QCommandLineOption book{QStringLiteral("book"), {}, QStringLiteral("B")};
    QCommandLineOption unit{QStringLiteral("unit"), {}, QStringLiteral("U")};
    QCommandLineOption name{QStringLiteral("name"), {}, QStringLiteral("NAME")};
    QCommandLineOption replace{QStringLiteral("replace")};
    QCommandLineOption system{QStringLiteral("system")};

    // Used both to register the options and to check them against the command. A new option has to
    // be listed here to be known at all, and in Of to be accepted by a command.
    QList<QCommandLineOption> All() const {
        return {help, version, quiet, password, fit, voice, maxSeconds, speakMissing, noSpeak, book, unit, name, replace, system};
    }
    // The options a command takes besides --quiet.
    QList<QCommandLineOption> Of(const QString& command) const {
        if (command == QLatin1String("build")) return {password, fit, voice, maxSeconds, speakMissing, noSpeak};
        if (command == QLatin1String("select")) return {book, unit};
        if (command == QLatin1String("install")) return {name, replace, system};
        // `show` and `list` take nothing of their own. Help and version are missing from these
        // lists because Run has answered them before it compares.
        return {};
    }
};

// The option the parser stopped at for want of its value: the last argument, as given.
QString MissingValue(const QStringList& given) {
    // value() gives an empty string for an index outside the list, so an empty argument list does
    // no harm.
    const QString last = given.value(given.size() - 1);
    if (last == QLatin1String("--password")) return QCoreApplication::translate("wordpack", "--password needs a value");
    if (last == QLatin1String("--fit")) return QCoreApplication::translate("wordpack", "--fit needs cover, contain or auto");
    if (last == QLatin1String("--voice")) return QCoreApplication::translate("wordpack", "--voice needs a name");
    // The limit comes from the sound converter's constant, so this message follows it, as the
    // range check in BuildOptions does.
    if (last == QLatin1String("--max-seconds"))
        return QCoreApplication::translate("wordpack", "--max-seconds needs a whole number of seconds from 1 to %1")
            .arg(SoundConverter::kMaxSecondsLimit);
    // Covers the options without a special text, such as --book, --unit and --name.
    return QCoreApplication::translate("wordpack", "%1 needs a value").arg(last);
}

// Gives a name back as it is typed: "q" becomes "-q" and "fit" becomes "--fit".
QString Dashed(const QString& name) { return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name; }

}  // namespace

// Takes the arguments without the program name and returns the exit status. The order is parsing,
// help and version, the command's name, its options, and only then the command, so bad usage is
// refused before any folder is touched.
int WordpackCli::Run(const QStringList& given) {
    const Options o;
    QCommandLineParser parser;
    // Letters after a single dash are separate short options: -qV means -q and -V, and a long name
    // needs both dashes.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    parser.addOptions(o.All());
    // The parser takes the first entry for the program's name and skips it, so one is put in
    // front. parse() reports failure by its result, where process() would end the program.
    if (!parser.parse(QStringList{QStringLiteral("wordpack")} + given)) {
        const QStringList unknown = parser.unknownOptionNames();
        return BadUsage(unknown.isEmpty()
                            ? MissingValue(given)
                            : QCoreApplication::translate("wordpack", "unknown option \"%1\"").arg(Dashed(unknown.front())));
    }
    // Set before any command runs, since Build reads it too. Help and version print regardless of
    // it.
    quiet_ = parser.isSet(o.quiet);
    const QStringList positional = parser.positionalArguments();
    // Empty when there are no arguments, so the comparisons below need no size check.
    const QString command = positional.value(0);
    // Tested before the command is looked at, so "wordpack build --help" prints the help instead
    // of complaining about SRC and OUT.
    if (parser.isSet(o.help) || command == QLatin1String("help")) {
        out_ << Usage();
        out_.flush();
        return 0;
    }
    if (parser.isSet(o.version)) {
        out_ << "wordpack " << ProgramVersion() << '\n';
        out_.flush();
        return 0;
    }
    // Has to come before the next test, which would report an empty name as an unknown command.
    if (positional.isEmpty()) return BadUsage(QCoreApplication::translate("wordpack", "no command given"));
    if (!QStringList{"build", "select", "show", "install", "list"}.contains(command))
        return BadUsage(QCoreApplication::translate("wordpack", "unknown command \"%1\"").arg(command));
    const QList<QCommandLineOption> taken = o.Of(command);
    for (const QCommandLineOption& option : o.All()) {
        // Options are compared by their names, as the objects in the two lists are separate
        // copies.
        const bool ok = option.names() == o.quiet.names() ||
                        std::any_of(taken.begin(), taken.end(), [&](const auto& t) { return t.names() == option.names(); });
        // An option the parser knows may still be foreign to this command: "wordpack show OUT
        // --fit cover" ends here with "show takes no option --fit". The last name is the long one
        // where an option has two.
        if (!ok && parser.isSet(option))
            return BadUsage(QCoreApplication::translate("wordpack", "%1 takes no option %2")
                                .arg(command, Dashed(option.names().constLast())));
    }
    const QStringList rest = positional.mid(1);
    int code = 0;
    if (command == QLatin1String("build")) {
        PackOptions options;
        // A status other than 0 means the message has already been written.
        if (const int bad = BuildOptions(parser, &options)) return bad;
        code = Build(rest, options);
    } else if (command == QLatin1String("select")) {
        // An option left out becomes an empty string, which Select treats as missing, just like an
        // explicitly empty value.
        code = Select(rest, parser.isSet(o.book) ? parser.value(o.book) : QString(),
                      parser.isSet(o.unit) ? parser.value(o.unit) : QString());
    } else if (command == QLatin1String("show")) {
        code = Show(rest);
    } else {
        // The pack commands take their own list, their folder after `--` so it is never an option.
        QStringList args;
        // The options were parsed above, so they are written out again in one fixed form for
        // PackCommands.
        if (parser.isSet(o.name)) args << QStringLiteral("--name") << parser.value(o.name);
        if (parser.isSet(o.replace)) args << QStringLiteral("--replace");
        if (parser.isSet(o.system)) args << QStringLiteral("--system");
        if (!rest.isEmpty()) args << QStringLiteral("--") << rest;
        // Text sent to `none` collects in a local string and is thrown away. Both are declared
        // before `packs`, which is given the stream, and so outlive it.
        QString discarded;
        QTextStream none(&discarded);
        // `list` prints its result also when quiet; `install` only says where the pack went.
        QTextStream& out = quiet_ && command == QLatin1String("install") ? none : out_;
        PackCommands packs(out, err_, PackLocations(PackLocations::DefaultUserDataHome()));
        QString why;
        // `list` gets the bare positional arguments, since it takes no options; only `install`
        // gets the rebuilt list.
        code = command == QLatin1String("install") ? packs.Install(args, &why) : packs.List(rest, &why);
        // Status 2 comes back with its reason in `why`, and BadUsage adds the hint about --help.
        // Any other status is passed on as it is.
        if (code == 2) return BadUsage(why);
    }
    // The commands may return without flushing; what they wrote goes out here, before the caller
    // sees the status.
    out_.flush();
    err_.flush();
    return code;
}

// Copies into `options` only what was given, so whatever is left out keeps the value PackOptions
// starts with. Returns 0, or the status of BadUsage at the first bad value.
int WordpackCli::BuildOptions(const QCommandLineParser& parser, PackOptions* options) {
    const Options o;
    if (parser.isSet(o.password)) {
        const QString v = parser.value(o.password);
        // "--password=" counts as set although its value is empty. It is refused, so that a blank
        // is not mistaken for leaving the option out.
        if (v.isEmpty()) return BadUsage(QCoreApplication::translate("wordpack", "the password must not be empty"));
        options->password = v;
    }
    if (parser.isSet(o.fit)) {
        // The lookup is exact, so "Cover" with a capital is refused.
        static const QHash<QString, PictureConverter::Fit> kFits = {
            {QStringLiteral("cover"), PictureConverter::Fit::Cover},
            {QStringLiteral("contain"), PictureConverter::Fit::Contain},
            {QStringLiteral("auto"), PictureConverter::Fit::Auto}};
        const QString v = parser.value(o.fit);
        if (!kFits.contains(v)) return BadUsage(QCoreApplication::translate("wordpack", "--fit needs cover, contain or auto"));
        options->fit = kFits.value(v);
    }
    if (parser.isSet(o.voice)) {
        const QString v = parser.value(o.voice);
        if (v.isEmpty()) return BadUsage(QCoreApplication::translate("wordpack", "--voice needs a name"));
        options->voice = v;
    }
    if (parser.isSet(o.maxSeconds)) {
        bool number = false;
        // For a repeated option value() gives the last one, so "--max-seconds 4 --max-seconds 9"
        // means 9. Text such as "2.5" is no whole number and leaves `number` false.
        const int n = parser.value(o.maxSeconds).toInt(&number);
        if (!number || n < 1 || n > SoundConverter::kMaxSecondsLimit)
            return BadUsage(QCoreApplication::translate("wordpack", "--max-seconds needs a whole number of seconds from 1 to %1")
                                .arg(SoundConverter::kMaxSecondsLimit));
        options->maxSeconds = n;
    }
    // The later of the two wins, as a repeated option does.
    if (parser.isSet(o.speakMissing) || parser.isSet(o.noSpeak)) {
        // The names come in the order they were given, and lastIndexOf is -1 for one that is
        // absent. "--no-speak --speak-missing" compares 1 with 0 and speaks; "--no-speak" alone
        // compares -1 with 0 and stays silent.
        const QStringList given = parser.optionNames();
        options->speakMissing = given.lastIndexOf(QStringLiteral("speak-missing")) > given.lastIndexOf(QStringLiteral("no-speak"));
    }
    return 0;
}

// The options are taken by value because the progress callback is added to this copy. That
// callback refers to a local reporter, so it must not be called after this function has returned.
int WordpackCli::Build(const QStringList& positional, PackOptions options) {
    if (positional.size() != 2) return BadUsage(QCoreApplication::translate("wordpack", "build needs SRC and OUT"));
    QString discarded;
    QTextStream none(&discarded);
    // Being quiet changes only the target stream; the reporter is driven the same way in both
    // cases.
    ProgressReporter progress(quiet_ ? none : err_, progressOnTerminal_);
    options.onProgress = [&](const MediaProgress& p) { progress.Show(p); };
    const PackResult r = ContentPacker(sampleAppContent_).Build(positional[0], positional[1], options);
    // Ends the progress display before the report, as both may write to the error stream.
    progress.Finish();
    // Quiet drops the notes but keeps the warnings. kConsoleLines is handed over for the console
    // form of the report, while the whole one is in the file named further down.
    for (const QString& line :
         PackReport::Lines(quiet_ ? QStringList{} : r.notes, r.warnings, r.lists, PackReport::kConsoleLines))
        err_ << line << '\n';
    for (const QString& e : r.errors) Error() << QCoreApplication::translate("wordpack", "error: %1").arg(e) << '\n';
    // Notes and warnings have been printed by now, so a failed build still shows them along with
    // its errors.
    if (!r.ok()) {
        err_ << QCoreApplication::translate("wordpack", "Nothing was written.") << '\n';
        return 1;
    }
    if (!quiet_)
        err_ << QCoreApplication::translate("wordpack", "The whole report: %1")
                .arg(QDir::toNativeSeparators(QDir(positional[1]).filePath(QLatin1String(PackReport::kFileName))))
         << '\n';
    err_.flush();  // the warnings before the summary, also when both go to one terminal
    if (!quiet_) out_ << Summary(r, positional[1]);
    return 0;
}

QString WordpackCli::Summary(const PackResult& r, const QString& out) {
    // The folder and the size are filled in by one arg() call, so a folder name that contains "%4"
    // is left as it is. The size uses the C locale and steps of 1000: 1500000 bytes are shown as
    // 1.5 MB in any language.
    return QCoreApplication::translate("wordpack", "Packed %1 word(s) in %2 unit(s) into %3 (%4).\n")
               .arg(r.wordCount)
               .arg(r.unitCount)
               .arg(QDir::toNativeSeparators(out),
                    QLocale::c().formattedDataSize(r.outputBytes, 1, QLocale::DataSizeSIFormat)) +
           PackReport::MediaLines(r.media).join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Checks the arguments, then that the unit has words, and only then writes the settings, so a
// refused choice leaves the earlier one in force.
int WordpackCli::Select(const QStringList& args, const QString& book, const QString& unit) {
    if (args.size() > 1) return BadUsage(QCoreApplication::translate("wordpack", "unexpected \"%1\"").arg(args[1]));
    // Empty when no folder was given, which the next test catches together with a missing book or
    // unit.
    const QString folder = args.value(0);
    if (folder.isEmpty() || book.isEmpty() || unit.isEmpty())
        return BadUsage(QCoreApplication::translate("wordpack", "select needs OUT, --book and --unit"));
    // The upper ends fit 16 bits, so the casts further down keep the value.
    const auto b = Number(book, 0, 6);
    const auto u = Number(unit, 0, 32767);
    if (!b) return BadUsage(QCoreApplication::translate("wordpack", "the book must be a number from 0 to 6"));
    if (!u) return BadUsage(QCoreApplication::translate("wordpack", "the unit must be a number from 0 to 32767"));

    // Declared outside the try block so that the handler can still reach the store, and empty
    // until it has been opened.
    std::optional<Store> store;
    try {
        // Without a stream the store's own messages are dropped; the errors written in this
        // function stand in for them.
        store.emplace(folder, nullptr);
        // A unit without words would stop the program at its start.
        if (!store->db.LoadUnitWords(static_cast<int16_t>(*b), static_cast<int16_t>(*u))) {
            Error() << QCoreApplication::translate("wordpack", "error: book %1 unit %2 has no words in %3; nothing was changed.")
                           .arg(*b)
                           .arg(*u)
                           .arg(QDir::toNativeSeparators(folder))
                    << '\n';
            return 1;
        }
        // The program's own write: scrambled under a temporary name, renamed in one step.
        SettingsWriter::Write(store->db.SettingsDatabasePath(), store->settings.DatabasePassword,
                              static_cast<int16_t>(*b), static_cast<int16_t>(*u));
    } catch (const StoreError& e) {
        // The store is empty when opening it was what failed, and then there is no crypto object
        // to call.
        if (store) store->crypto.ScrambleAllLeftPlain();
        Error() << QCoreApplication::translate("wordpack", "error: %1").arg(e.message()) << '\n';
        return 1;
    }
    return 0;
}

// Prints the selected book and unit, then the words section by section. A failure part of the way
// leaves the lines already printed and returns 1.
int WordpackCli::Show(const QStringList& args) {
    if (args.size() != 1)
        return BadUsage(QCoreApplication::translate("wordpack", "show needs OUT"));
    std::optional<Store> store;
    // Opening converts files in place: a pack that cannot be written (a CD, a read-only share,
    // a pack for every account) is shown from a private copy of its databases.
    const QTemporaryDir copy;
    try {
        // The store gets the error stream here because a unit that does not load returns 1 below
        // without a message of this function's own.
        store.emplace(ContentLocation::IsWritablePack(args[0]) ? args[0] : PackStore::CopyTopLevel(args[0], copy), &err_);
        ModuleDB2& db = store->db;
        // Has to come first: the heading and the loading of the words both read CurrentBook and
        // CurrentUnit.
        db.LoadLastBookUnit();
        out_ << QCoreApplication::translate("wordpack", "Book %1, Unit %2").arg(db.CurrentBook).arg(db.CurrentUnit) << '\n';
        // The heading is already out, so the user sees which book and unit could not be loaded.
        if (!db.LoadUnitWords(db.CurrentBook, db.CurrentUnit)) return 1;
        for (int16_t section = 1; section <= 3; ++section) {
            // SectionWords is read only after this call, which chooses the section it stands for.
            db.SelectSection(section);
            out_ << QCoreApplication::translate("wordpack", "Section %1").arg(section) << '\n';
            for (const WordRecord& w : db.SectionWords)
                out_ << w.English << '\t' << w.Chinese << '\t' << w.Composition << '\n';
        }
    } catch (const StoreError& e) {
        if (store) store->crypto.ScrambleAllLeftPlain();
        // The part of the list already written is pushed out before the error, so the two appear
        // in order when they share a terminal.
        out_.flush();
        Error() << QCoreApplication::translate("wordpack", "error: %1").arg(e.message()) << '\n';
        return 1;
    }
    return 0;
}

}  // namespace ws
