// SPDX-License-Identifier: GPL-3.0-or-later
// Word store figures. LoadUnitWords reads one unit of a 50,000-word database (7 books x 30
// units x 3 sections) through the whole store: unscramble, password check, query, rescramble;
// the unit catalog reads every unit's section counts the same way; mdb-export of the whole
// table runs beside them for scale. ScrambleFile and a conversion run
// on a 1 KiB and a 100 MiB file: only the prefix is touched, so the two should cost the same.
// The start-up sweep runs over a clean 5,000-word pack (5,000 pictures and sounds) beside the
// plain start of that pack (settings and unit loaded): the sweep should add next to nothing.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "packer/worddatabases.h"
#include "platform/services.h"
#include "store/appfolder.h"
#include "store/appsettings.h"
#include "store/contentsweep.h"
#include "store/mdbtablereader.h"
#include "store/mdu_mycrypto.h"
#include "store/moduledb2.h"
#include "store/unitcatalog.h"

namespace {

using namespace ws;

constexpr int kWords = 50000;
constexpr int kBooks = 7, kUnits = 30, kSections = 3;

class NoPrompt : public Prompter {
public:
    PromptAnswer Ask(const QString&, const QString&, PromptButtons, PromptIcon) override {
        return PromptAnswer::Ok;
    }
};
class NoSleep : public Sleeper {
public:
    void Sleep(int) override {}
};

// Milliseconds, reported as the mean and spread of `runs` repetitions.
template <int runs>
void Repeated(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Repetitions(runs)->ReportAggregatesOnly(true);
}

// A content folder in a temporary folder with the store open over it, as the program has it.
struct BenchStore {
    BenchStore() : root(dir.path() + "/app") {
        settings.WordDatabaseName = "ljyword";
        settings.DatabasePassword = "benchpass";
    }
    // Once the folder's files are in place.
    void Open() {
        folder = std::make_unique<AppFolder>(root);
        crypto = std::make_unique<mdu_MyCrypto>(*folder);
        db = std::make_unique<ModuleDB2>(*folder, *crypto, settings, reader, prompter, sleeper);
    }
    QTemporaryDir dir;
    QString root;
    AppSettings settings;
    MdbTableReader reader;
    NoPrompt prompter;
    NoSleep sleeper;
    std::unique_ptr<AppFolder> folder;
    std::unique_ptr<mdu_MyCrypto> crypto;
    std::unique_ptr<ModuleDB2> db;
};

// The content folder with the large word database, made once.
struct LargeStore : BenchStore {
    LargeStore() {
        QDir().mkpath(root);
        std::vector<WordEntry> words;
        words.reserve(kWords);
        const int groups = kBooks * kUnits * kSections;
        for (int i = 0; i < kWords; ++i) {
            const int g = static_cast<int>(static_cast<long long>(i) * groups / kWords);
            words.push_back({static_cast<int16_t>(g / (kUnits * kSections)),
                             static_cast<int16_t>(g / kSections % kUnits + 1),
                             static_cast<int16_t>(g % kSections + 1),
                             static_cast<int16_t>(i % 5 == 0 ? 1 : 0),
                             QStringLiteral("word%1").arg(i), QStringLiteral("单词%1").arg(i)});
        }
        plainCopy = dir.path() + "/plain.mdb";
        WriteWordDatabase(plainCopy, words, settings.DatabasePassword);
        QFile::copy(plainCopy, root + "/ljyword.dae");
        mdu_MyCrypto::ScrambleFile(root + "/ljyword.dae");
        Open();
    }
    QString plainCopy;
};

// Each content folder is made once, on its first benchmark.
template <class Folder>
Folder& Once() {
    static Folder folder;
    return folder;
}

void BM_LoadUnitWords(benchmark::State& state) {
    LargeStore& s = Once<LargeStore>();
    for (auto _ : state) {
        if (!s.db->LoadUnitWords(3, 15)) state.SkipWithError("unit without words");
        benchmark::DoNotOptimize(s.db->UnitWords.data());
    }
    state.counters["words"] = s.db->UnitWordCount();
}
BENCHMARK(BM_LoadUnitWords)->Apply(Repeated<9>);

// What the unit chooser reads when it opens: every book, unit and section count, in one
// pass over the whole table.
void BM_ReadEveryUnit(benchmark::State& state) {
    LargeStore& s = Once<LargeStore>();
    UnitCatalog catalog(*s.db);
    size_t units = 0;
    for (auto _ : state) {
        const std::vector<BookUnits> books = catalog.ReadBooks();
        units = 0;
        for (const BookUnits& b : books) units += b.Units.size();
        benchmark::DoNotOptimize(books.data());
    }
    state.counters["units"] = static_cast<double>(units);
}
BENCHMARK(BM_ReadEveryUnit)->Apply(Repeated<9>);

void BM_MdbExportWholeTable(benchmark::State& state) {
    LargeStore& s = Once<LargeStore>();
    const QByteArray cmd =
        "mdb-export '" + QFile::encodeName(s.plainCopy) + "' LJYWORD > /dev/null";
    for (auto _ : state)
        if (std::system(cmd.constData()) != 0) state.SkipWithError("mdb-export failed");
}
// The work happens in a child process: pace the runs by wall time, not by our CPU time.
BENCHMARK(BM_MdbExportWholeTable)->UseRealTime()->Apply(Repeated<9>);

// A sound file of the given size in a content folder of its own.
struct SizedFile {
    explicit SizedFile(qint64 size) {
        QDir().mkpath(dir.path() + "/voice");
        path = dir.path() + "/voice/w.abw";
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write");
        QByteArray chunk(1 << 20, '\x5a');
        chunk.replace(0, 12, "RIFF\0\0\0\0WAVE");
        for (qint64 left = size; left > 0; left -= chunk.size()) {
            f.write(chunk.constData(), std::min<qint64>(left, chunk.size()));
            chunk.fill('\x5a');
        }
        f.close();
        mdu_MyCrypto::ScrambleFile(path);
        folder = std::make_unique<AppFolder>(dir.path());
        crypto = std::make_unique<mdu_MyCrypto>(*folder);
    }
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<AppFolder> folder;
    std::unique_ptr<mdu_MyCrypto> crypto;
};

SizedFile& FileOf(qint64 size) {
    static SizedFile small(1024), large(100LL << 20);
    return size <= 1024 ? small : large;
}

void BM_ScrambleFile(benchmark::State& state) {
    SizedFile& f = FileOf(state.range(0));
    for (auto _ : state) mdu_MyCrypto::ScrambleFile(f.path);
}
BENCHMARK(BM_ScrambleFile)->Arg(1024)->Arg(100LL << 20)->Unit(benchmark::kMicrosecond);

// One conversion per iteration, to plain and back by turns.
void BM_SoundConversion(benchmark::State& state) {
    SizedFile& f = FileOf(state.range(0));
    bool plain = false;
    for (auto _ : state) {
        if (plain)
            f.crypto->SoundToScrambled("w");
        else
            f.crypto->SoundToPlain("w");
        plain = !plain;
    }
    if (plain) f.crypto->SoundToScrambled("w");
}
BENCHMARK(BM_SoundConversion)->Arg(1024)->Arg(100LL << 20)->Unit(benchmark::kMicrosecond);

// A clean content folder of 5,000 words in one unit, each with a picture and a sound.
struct WordPack : BenchStore {
    static constexpr int kPackWords = 5000;
    WordPack() {
        for (const char* sub : {"Pics", "voice", "AppPics", "appvoice"}) QDir().mkpath(root + "/" + sub);
        std::vector<WordEntry> words;
        for (int i = 0; i < kPackWords; ++i) {
            const QString w = QStringLiteral("word%1").arg(i);
            words.push_back({1, 1, static_cast<int16_t>(i % 3 + 1), 0, w, QStringLiteral("单词")});
            Put(root + "/Pics/" + w + ".pet", QByteArray("\xFF\xD8\xFF\xE0", 4).leftJustified(2000, 'j'));
            Put(root + "/voice/" + w + ".abw", QByteArray("RIFF\0\0\0\0WAVE", 12).leftJustified(2000, 'w'));
        }
        Put(root + "/Pics/ljy.jpg", QByteArray("\xFF\xD8\xFF\xE0", 4).leftJustified(2000, 'j'));
        WriteWordDatabase(root + "/ljyword.dae", words, settings.DatabasePassword);
        WriteSettingsDatabase(root + "/daradiraz.dae", 1, 1, settings.DatabasePassword);
        for (const char* db : {"/ljyword.dae", "/daradiraz.dae"}) mdu_MyCrypto::ScrambleFile(root + db);
        Open();
    }
    static void Put(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write");
    }
};

void BM_PlainStartOf5000WordPack(benchmark::State& state) {
    WordPack& p = Once<WordPack>();
    for (auto _ : state) {
        p.db->OpenWordStore();
        benchmark::DoNotOptimize(p.db->SectionWords.data());
    }
    state.counters["words"] = p.db->UnitWordCount();
}
BENCHMARK(BM_PlainStartOf5000WordPack)->Apply(Repeated<5>);

void BM_StartSweepOf5000WordPack(benchmark::State& state) {
    WordPack& p = Once<WordPack>();
    for (auto _ : state)
        if (ContentSweep::Run(*p.folder, *p.crypto, p.settings.WordDatabaseName) != 0)
            state.SkipWithError("the clean pack was changed");
}
BENCHMARK(BM_StartSweepOf5000WordPack)->Apply(Repeated<5>);

}  // namespace

BENCHMARK_MAIN();
