// Start-up figures: process start to the first paint of the reader's picture, and resident
// memory then, for the program beside a bare Qt Widgets window, median of repeated runs.
// Usage: bench_startup WORDSTUDY BARE_WINDOW [RUNS]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
struct Run {
    double ms;
    long rssKiB;
};

bool RunOnce(const QString& program, const QString& workDir, Run* out) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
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
            out->rssKiB = line.mid(12).trimmed().toLong();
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
    std::printf("%-14s %12s %12s\n", "start-up", "first paint", "resident");
    double ratio[2] = {0, 0};
    double figures[2][2] = {};
    for (int which = 0; which < 2; ++which) {
        std::vector<double> ms, rss;
        for (int i = 0; i < runs; ++i) {
            Run r{};
            if (!RunOnce(QFileInfo(QString::fromLocal8Bit(argv[1 + which])).absoluteFilePath(),
                         QDir::tempPath(), &r)) {
                std::fprintf(stderr, "%s did not report a first paint\n", argv[1 + which]);
                return 1;
            }
            ms.push_back(r.ms);
            rss.push_back(static_cast<double>(r.rssKiB));
        }
        figures[which][0] = Median(ms);
        figures[which][1] = Median(rss);
        std::printf("%-14s %9.1f ms %8.0f KiB\n", which == 0 ? "wordstudy" : "bare window",
                    figures[which][0], figures[which][1]);
    }
    ratio[0] = figures[0][0] / figures[1][0];
    ratio[1] = figures[0][1] / figures[1][1];
    std::printf("%-14s %11.2fx %11.2fx\n", "ratio", ratio[0], ratio[1]);
    return 0;
}
