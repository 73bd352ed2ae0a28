#include "packer/wordpackcli.h"

#include "packer/contentpacker.h"
#include "packer/packcommands.h"
#include "packer/worddatabases.h"

#include "platform/services.h"
#include "store/appfolder.h"
#include "store/appsettings.h"
#include "store/contentlock.h"
#include "store/mdbtablereader.h"
#include "store/mdu_mycrypto.h"
#include "store/moduledb2.h"
#include "store/storeerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <optional>

namespace ws {

namespace {

// Message boxes of the word store become lines on the error stream.
class StreamPrompter : public Prompter {
public:
    explicit StreamPrompter(QTextStream* err) : err_(err) {}
    PromptAnswer Ask(const QString& text, const QString&, PromptButtons, PromptIcon) override {
        if (err_) *err_ << text << Qt::endl;
        return PromptAnswer::Ok;
    }

private:
    QTextStream* err_;
};

class NoSleep : public Sleeper {
public:
    void Sleep(int) override {}
};

// The word store over a content folder, as the program opens it.
struct Store {
    explicit Store(const QString& root, QTextStream* messages)
        : folder(QFileInfo(root).absoluteFilePath()),
          lock(folder.root()),
          settings(AppSettings::Load(folder)),
          crypto(folder),
          prompter(messages),
          db(folder, crypto, settings, reader, prompter, sleeper) {}
    AppFolder folder;
    ContentLock lock;
    AppSettings settings;
    mdu_MyCrypto crypto;
    MdbTableReader reader;
    StreamPrompter prompter;
    NoSleep sleeper;
    ModuleDB2 db;
};

std::optional<int> Number(const QString& text, int low, int high) {
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    if (!ok || v < low || v > high) return std::nullopt;
    return v;
}

}  // namespace

WordpackCli::WordpackCli(QTextStream& out, QTextStream& err, QString sampleAppContent)
    : out_(out), err_(err), sampleAppContent_(std::move(sampleAppContent)) {}

QString WordpackCli::Usage() {
    return QStringLiteral(
        "wordpack makes the content folder of the word study program from your own word list.\n"
        "\n"
        "Usage:\n"
        "  wordpack build SRC OUT [--password PW]\n"
        "      SRC is a folder with words.tsv and the pictures (English.jpg) and sounds\n"
        "      (English.wav) of its words. Writes the content folder OUT, which must not\n"
        "      exist yet or must be empty. PW (1 to 20 characters) protects the databases;\n"
        "      without it a password is made up and kept in OUT/wordstudy.ini.\n"
        "  wordpack select OUT --book B --unit U\n"
        "      Makes the program study book B (0 to 6), unit U of the content folder OUT.\n"
        "  wordpack show OUT\n"
        "      Prints the book and unit the program will study and the words of its three\n"
        "      sections: English, Chinese, Composition.\n") +
        PackCommands::Usage() +
        QStringLiteral(
        "  wordpack --help\n"
        "      Prints this text.\n"
        "\n"
        "words.tsv is a table saved from a spreadsheet as \"tab-separated\" or \"Unicode text\".\n"
        "Its first line names the columns, in any order:\n"
        "  Book         0 to 6 (0 is the preparatory book)\n"
        "  Unit         the unit in the book, from 1\n"
        "  Section      1, 2 or 3 (the reader's three sections)\n"
        "  Composition  0 for a word the game may use, another number for a phrase\n"
        "  English      the word; also the name of its picture and sound files\n"
        "  Chinese      its meaning\n"
        "Other columns are ignored. Pictures are shown 400 x 260 pixels. Put an app folder\n"
        "(appvoice/, AppPics/, Pics/ljy.jpg) into SRC to use your own application content.\n");
}

int WordpackCli::BadUsage(const QString& why) {
    err_ << "wordpack: " << why << "\n\n" << Usage();
    err_.flush();
    return 2;
}

int WordpackCli::Run(const QStringList& args) {
    if (args.isEmpty()) return BadUsage(QStringLiteral("no command given"));
    const QString command = args.front();
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        out_ << Usage();
        out_.flush();
        return 0;
    }
    const QStringList rest = args.mid(1);
    int code = 0;
    if (command == QLatin1String("build"))
        code = Build(rest);
    else if (command == QLatin1String("select"))
        code = Select(rest);
    else if (command == QLatin1String("show"))
        code = Show(rest);
    else if (command == QLatin1String("install") || command == QLatin1String("list")) {
        PackCommands packs(out_, err_, PackLocations(PackLocations::DefaultUserDataHome()));
        QString why;
        code = command == QLatin1String("install") ? packs.Install(rest, &why) : packs.List(rest, &why);
        if (code == 2) return BadUsage(why);
    }
    else
        return BadUsage(QStringLiteral("unknown command \"%1\"").arg(command));
    out_.flush();
    err_.flush();
    return code;
}

int WordpackCli::Build(const QStringList& args) {
    QStringList positional;
    QString password;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--password")) {
            if (i + 1 >= args.size()) return BadUsage(QStringLiteral("--password needs a value"));
            password = args[++i];
            if (password.isEmpty()) return BadUsage(QStringLiteral("the password must not be empty"));
        } else if (args[i].startsWith(QLatin1String("--password="))) {
            password = args[i].mid(11);
            if (password.isEmpty()) return BadUsage(QStringLiteral("the password must not be empty"));
        } else if (args[i].startsWith(QLatin1String("--"))) {
            return BadUsage(QStringLiteral("unknown option \"%1\"").arg(args[i]));
        } else {
            positional << args[i];
        }
    }
    if (positional.size() != 2) return BadUsage(QStringLiteral("build needs SRC and OUT"));
    const PackResult r = ContentPacker(sampleAppContent_).Build(positional[0], positional[1], password);
    for (const QString& w : r.warnings) err_ << "warning: " << w << '\n';
    for (const QString& e : r.errors) err_ << "error: " << e << '\n';
    if (!r.ok()) {
        err_ << "Nothing was written.\n";
        return 1;
    }
    if (r.wordCount >= kLongPack) out_ << "Packed " << r.wordCount << " words.\n";
    return 0;
}

int WordpackCli::Select(const QStringList& args) {
    QString folder, book, unit;
    for (int i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == QLatin1String("--book") && hasValue)
            book = args[++i];
        else if (args[i] == QLatin1String("--unit") && hasValue)
            unit = args[++i];
        else if (!args[i].startsWith(QLatin1String("--")) && folder.isEmpty())
            folder = args[i];
        else
            return BadUsage(QStringLiteral("unexpected \"%1\"").arg(args[i]));
    }
    if (folder.isEmpty() || book.isEmpty() || unit.isEmpty())
        return BadUsage(QStringLiteral("select needs OUT, --book and --unit"));
    const auto b = Number(book, 0, 6);
    const auto u = Number(unit, 0, 32767);
    if (!b) return BadUsage(QStringLiteral("the book must be a number from 0 to 6"));
    if (!u) return BadUsage(QStringLiteral("the unit must be a number from 0 to 32767"));

    std::optional<Store> store;
    try {
        store.emplace(folder, nullptr);
        // A unit without words would stop the program at its start.
        if (!store->db.LoadUnitWords(static_cast<int16_t>(*b), static_cast<int16_t>(*u))) {
            err_ << "error: book " << *b << " unit " << *u << " has no words in " << QDir::toNativeSeparators(folder)
                 << "; nothing was changed.\n";
            return 1;
        }
        const QString target = store->db.SettingsDatabasePath();
        const QString fresh = target + QStringLiteral(".new");
        WriteSettingsDatabase(fresh, static_cast<int16_t>(*b), static_cast<int16_t>(*u), store->settings.DatabasePassword);
        mdu_MyCrypto::ScrambleFile(fresh);
        // The rename replaces the old file in one step; a plain copy left by an interrupted
        // run would otherwise be the older one.
        if (::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(target).constData()) != 0) {
            QFile::remove(fresh);
            throw StoreError(QStringLiteral("cannot replace %1").arg(QDir::toNativeSeparators(target)));
        }
        const QString leftover = target.left(target.size() - 4) + QStringLiteral(".mdb");
        if (QFileInfo::exists(leftover)) QFile::remove(leftover);
    } catch (const StoreError& e) {
        if (store) store->crypto.ScrambleAllLeftPlain();
        err_ << "error: " << e.message() << '\n';
        return 1;
    }
    return 0;
}

int WordpackCli::Show(const QStringList& args) {
    if (args.size() != 1 || args[0].startsWith(QLatin1String("--")))
        return BadUsage(QStringLiteral("show needs OUT"));
    std::optional<Store> store;
    try {
        store.emplace(args[0], &err_);
        ModuleDB2& db = store->db;
        db.LoadLastBookUnit();
        out_ << "Book " << db.CurrentBook << ", Unit " << db.CurrentUnit << '\n';
        if (!db.LoadUnitWords(db.CurrentBook, db.CurrentUnit)) return 1;
        for (int16_t section = 1; section <= 3; ++section) {
            db.SelectSection(section);
            out_ << "Section " << section << '\n';
            for (const WordRecord& w : db.SectionWords)
                out_ << w.English << '\t' << w.Chinese << '\t' << w.Composition << '\n';
        }
    } catch (const StoreError& e) {
        if (store) store->crypto.ScrambleAllLeftPlain();
        out_.flush();
        err_ << "error: " << e.message() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace ws
