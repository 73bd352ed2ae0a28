// SPDX-License-Identifier: GPL-3.0-or-later
// Times the packer on a 50,000-word list: WriteWordDatabase alone, and ContentPacker::Build
// from a words.tsv (the list read and checked, both databases written and scrambled).
#include "packer/contentpacker.h"
#include "packer/worddatabases.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kWords = 50000;
// These multiply to 630 sections, the cells that Words() fills in order.
constexpr int kBooks = 7, kUnits = 30, kSections = 3;
// An odd number, so that the middle of the sorted times is a real median.
constexpr int kRuns = 5;

// Book counts from 0, Unit and Section from 1. Cell 100 becomes book 100 / 90 = 1, unit 1 + 33 %
// 30 = 4, section 1 + 100 % 3 = 2.
std::vector<ws::WordEntry> Words() {
    std::vector<ws::WordEntry> words;
    const int cells = kBooks * kUnits * kSections;
    int n = 0;
    for (int cell = 0; cell < cells; ++cell) {
        // 50,000 over 630 unit sections: 79 or 80 each.
        const int here = kWords / cells + (cell < kWords % cells ? 1 : 0);
        // `n` runs on across the cells, so no two words are alike. Every fourth word of a cell
        // gets Composition 1.
        for (int k = 0; k < here; ++k, ++n)
            words.push_back({static_cast<int16_t>(cell / (kUnits * kSections)),
                             static_cast<int16_t>(1 + (cell / kSections) % kUnits),
                             static_cast<int16_t>(1 + cell % kSections), static_cast<int16_t>(k % 4 == 3),
                             QStringLiteral("word%1").arg(n), QString::fromUtf8("单词%1").arg(n)});
    }
    return words;
}

double MedianMs(const std::function<void()>& run) {
    std::vector<double> ms;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[kRuns / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const auto words = Words();

    const QString db = dir.path() + "/ljyword.mdb";
    // All five runs write to the same path, so the later ones find the earlier file there.
    const double writeMs = MedianMs([&] { ws::WriteWordDatabase(db, words, "benchpass"); });
    std::printf("WriteWordDatabase, %d words: median %.0f ms, %lld bytes\n", kWords, writeMs,
                static_cast<long long>(QFile(db).size()));

    const QString src = dir.path() + "/src";
    QDir().mkpath(src + "/app/Pics");
    QDir().mkpath(src + "/app/appvoice");
    QDir().mkpath(src + "/app/AppPics");
    QFile tsv(src + "/words.tsv");
    if (!tsv.open(QIODevice::WriteOnly)) return 1;
    tsv.write("Book\tUnit\tSection\tComposition\tEnglish\tChinese\n");
    // The columns follow the header's order. Passing both texts to one arg() call fills them in a
    // single pass, so a percent sign in a word could not be taken for a placeholder.
    for (const auto& w : words)
        tsv.write(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\n")
                      .arg(w.Book).arg(w.Unit).arg(w.Section).arg(w.Composition).arg(w.English, w.Chinese)
                      .toUtf8());
    // Closing flushes the list to disk before Build reads it.
    tsv.close();
    int round = 0;
    bool ok = true;
    const double buildMs = MedianMs([&] {
        // A new folder for each run, so no build meets the output of the one before.
        const QString out = dir.path() + QStringLiteral("/out%1").arg(round++);
        ws::PackOptions options;
        options.password = QStringLiteral("benchpass");
        options.speakMissing = false;  // the word list and databases only; media: bench_packmedia
        // After one failure the remaining builds are skipped, which makes the median meaningless;
        // the line printed then says FAILED.
        ok = ok && ws::ContentPacker(QString()).Build(src, out, options).ok();
        QDir(out).removeRecursively();
    });
    std::printf("ContentPacker::Build, %d words: median %.0f ms%s (goal under 10000 ms)\n", kWords, buildMs,
                ok ? "" : " -- FAILED");
    return ok ? 0 : 1;
}
