// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up figures: process start to the first paint of the reader's picture, resident
// memory then and the CPU time spent on the window's thread and on the others until then,
// for the program beside a bare Qt Widgets window, median of repeated runs.
// Usage: bench_startup WORDSTUDY BARE_WINDOW [RUNS [OTHER_WORDSTUDY...]]
// The programs take turns run by run, so a change in the machine's load falls on all of
// them alike, and each run gets a fresh home folder (nothing cached from an earlier run).
// Other builds of the program (before and after a change) can be measured in the same turns.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
struct Run {
    double ms;
    long rssKiB;
    long windowCpuUs;  // CPU time of the window's thread up to the first frame
    long otherCpuUs;   // and of every other thread, ended ones included
};

bool RunOnce(const QString& program, const QString& workDir, Run* out) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QTemporaryDir home;
    if (!home.isValid()) return false;
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
    env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
    env.insert("XDG_CACHE_HOME", home.filePath(".cache"));
    env.insert("WORDSTUDY_BENCH_FIRST_PAINT", "1");
    env.insert("SDL_AUDIODRIVER", "dummy");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workDir);
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    while (p.waitForReadyRead(10000)) {
        const QByteArray line = p.readLine();
        if (line.startsWith("first-paint")) {
            out->ms = t.nsecsElapsed() / 1e6;
            const QList<QByteArray> fields = line.mid(12).trimmed().split(' ');
            out->rssKiB = fields.value(0).toLong();
            out->windowCpuUs = fields.value(1).toLong();
            out->otherCpuUs = fields.value(2).toLong();
            p.waitForFinished(5000);
            return true;
        }
    }
    p.kill();
    p.waitForFinished();
    return false;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s WORDSTUDY BARE_WINDOW [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 9;
    // Program 0 is the bare window, the others builds of wordstudy.
    QStringList programs{QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[1])};
    for (int i = 4; i < argc; ++i) programs << QString::fromLocal8Bit(argv[i]);
    std::vector<std::vector<double>> ms(programs.size()), rss(programs.size()),
        windowCpu(programs.size()), otherCpu(programs.size());
    for (int i = 0; i < runs; ++i) {
        for (qsizetype which = 0; which < programs.size(); ++which) {
            Run r{};
            if (!RunOnce(QFileInfo(programs[which]).absoluteFilePath(), QDir::tempPath(), &r)) {
                std::fprintf(stderr, "%s did not report a first paint\n",
                             qPrintable(programs[which]));
                return 1;
            }
            ms[which].push_back(r.ms);
            rss[which].push_back(static_cast<double>(r.rssKiB));
            windowCpu[which].push_back(r.windowCpuUs / 1000.0);
            otherCpu[which].push_back(r.otherCpuUs / 1000.0);
        }
    }
    std::printf("%-14s %12s %12s %8s %8s %11s %11s   (medians of %d alternating runs)\n",
                "start-up", "first paint", "resident", "paint x", "memory x", "window CPU",
                "other CPU", runs);
    const double bareMs = Median(ms[0]), bareKiB = Median(rss[0]);
    for (qsizetype which = 1; which <= programs.size(); ++which) {
        const qsizetype w = which % programs.size();  // the bare window last
        const QString name = w == 0 ? QStringLiteral("bare window")
                             : programs.size() == 2 ? QStringLiteral("wordstudy")
                                                    : programs[w];
        std::printf("%-14s %9.1f ms %8.0f KiB %7.2fx %7.2fx %8.1f ms %8.1f ms\n", qPrintable(name),
                    Median(ms[w]), Median(rss[w]), Median(ms[w]) / bareMs,
                    Median(rss[w]) / bareKiB, Median(windowCpu[w]), Median(otherCpu[w]));
    }
    return 0;
}
