// SPDX-License-Identifier: GPL-3.0-or-later
// Packing a teacher's media: N words (default 1,000), each with a 4000 x 3000 photo and an
// MP3, through the real `wordpack build`, against the slowest of decoding all the pictures
// once with ImageMagick's `convert` and all the sounds once with `sox`, each run over every
// core with `xargs -P $(nproc)`. The goal: within 1.5 x of that, resident memory under 500 MB.
// Every photo and every recording is a file of its own (no two share their bytes, so no
// decoder reads from a warm copy of another), and `convert` decodes at the reduced size the
// packer's reader asks libjpeg for (`-define jpeg:size=`), so the ratio compares like work.
//
//   bench_packmedia [N] [--keep DIR]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <sndfile.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>
#include <cstdio>
#include <vector>

namespace {

constexpr int kBases = 8;  // photos drawn in full; every word's photo is one of them changed

// A photo-like picture: soft gradients, shapes and a little grain, so it codes like a photo.
QImage Photo(int seed) {
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 4000, 3000);
    sky.setColorAt(0, QColor::fromHsv((seed * 40) % 360, 120, 230));
    sky.setColorAt(1, QColor::fromHsv((seed * 40 + 120) % 360, 160, 120));
    p.fillRect(image.rect(), sky);
    QRandomGenerator rnd(seed);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 300; ++i) {
        p.setBrush(QColor::fromHsv(rnd.bounded(360), rnd.bounded(60, 200), rnd.bounded(80, 255), 120));
        p.drawEllipse(QPointF(rnd.bounded(4000), rnd.bounded(3000)), rnd.bounded(20, 400), rnd.bounded(20, 400));
    }
    p.end();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int n = int(rnd.bounded(17)) - 8;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                           std::clamp(qBlue(c) + n, 0, 255));
        }
    }
    return image;
}

// About a second of a spoken-word-like sound: a gliding tone in an envelope, 44.1 kHz stereo,
// its bytes its own for every seed.
bool WriteMp3(const QString& path, int seed) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!f) return false;
    int mode = SF_BITRATE_MODE_CONSTANT;  // as recordings are usually saved
    sf_command(f, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
    double level = 0.5;
    sf_command(f, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    const int shape = seed % kBases;  // the length and pitch; the seed itself nudges the pitch
    const int frames = 44100 + shape * 2000;
    std::vector<float> data;
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / 44100;
        const double env = std::sin(M_PI * i / frames);
        const float v = float(0.4 * env * std::sin(2 * M_PI * (200 + 100 * shape + 0.01 * seed + 80 * t) * t));
        data.push_back(v);
        data.push_back(v);
    }
    sf_writef_float(f, data.data(), frames);
    return sf_close(f) == 0;
}

// Word `i`'s own photo: its base with a few shapes of its own, so its bytes are its own.
QImage OwnPhoto(const QImage& base, int i) {
    QImage image = base.copy();
    QPainter p(&image);
    QRandomGenerator rnd(1000 + i);
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 12; ++k) {
        p.setBrush(QColor::fromHsv(rnd.bounded(360), rnd.bounded(60, 200), rnd.bounded(80, 255), 140));
        p.drawEllipse(QPointF(rnd.bounded(4000), rnd.bounded(3000)), rnd.bounded(40, 600), rnd.bounded(40, 600));
    }
    return image;
}

// Runs `job(i)` for i in [0, n) on every core; false when any failed.
bool OnEveryCore(int n, const std::function<bool(int)>& job) {
    std::atomic<int> next{0};
    std::atomic<bool> ok{true};
    std::vector<std::thread> workers;
    for (int t = 0; t < QThread::idealThreadCount(); ++t)
        workers.emplace_back([&] {
            for (int i; (i = next++) < n;)
                if (!job(i)) ok = false;
        });
    for (std::thread& w : workers) w.join();
    return ok;
}

struct Run {
    double seconds = -1;
    long maxRssKb = 0;
};

// Runs a child to its end, with `input` on its standard input.
Run Time(const QString& program, const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForStarted()) return {};
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    Run r;
    r.seconds = t.nsecsElapsed() / 1e9;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardOutput().constData());
        r.seconds = -1;
    }
    return r;
}

// Runs the packer to its end and takes its own peak memory from wait4.
Run Spawned(const QString& program, const QStringList& args) {
    std::vector<QByteArray> strings{QFile::encodeName(program)};
    for (const QString& a : args) strings.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    QElapsedTimer t;
    t.start();
    // Its summary is not part of the figures; its warnings and errors still show.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {};
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) return {};
    Run r;
    r.seconds = t.nsecsElapsed() / 1e9;
    r.maxRssKb = usage.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        r.seconds = -1;
    }
    return r;
}

QByteArray NulList(const QStringList& files) {
    QByteArray list;
    for (const QString& f : files) list += QFile::encodeName(f) + '\0';
    return list;
}

}  // namespace

// The media of `words` words in `src`, as main() names them.
int MakeMedia(const QString& src, int words) {
    std::vector<QImage> bases;
    for (int k = 0; k < kBases; ++k) bases.push_back(Photo(k));
    return OnEveryCore(words, [&](int i) {
               const QString word = src + QStringLiteral("/word%1").arg(i, 4, 10, QLatin1Char('0'));
               return OwnPhoto(bases[size_t(i % kBases)], i).save(word + ".jpg", "JPEG", 90) &&
                      WriteMp3(word + ".mp3", i);
           })
               ? 0
               : 1;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == "--make") return MakeMedia(args[2], args[3].toInt());
    const int words = args.size() > 1 && args[1].toInt() > 0 ? args[1].toInt() : 1000;
    QTemporaryDir tmp;
    const QString src = tmp.path() + "/src";
    QDir().mkpath(src);
    const QString cores = QString::number(QThread::idealThreadCount());

    QFile list(src + "/words.csv");
    if (!list.open(QIODevice::WriteOnly)) return 1;
    list.write("Book,Unit,Section,Composition,English,Chinese\n");
    QStringList pictures, sounds;
    for (int i = 0; i < words; ++i) {
        const QString word = QStringLiteral("word%1").arg(i, 4, 10, QLatin1Char('0'));
        list.write(QStringLiteral("%1,%2,%3,0,%4,词%5\n").arg(i / 300).arg(1 + (i / 30) % 10).arg(1 + i % 3).arg(word).arg(i).toUtf8());
        pictures << src + "/" + word + ".jpg";
        sounds << src + "/" + word + ".mp3";
    }
    list.close();
    std::printf("making %d photos of 4000 x 3000 and %d MP3s, each a file of its own...\n", words, words);
    std::fflush(stdout);
    // In a process of its own: a child's peak memory counts the peak of the process that
    // started it, and making the photos on every core takes a gigabyte.
    if (QProcess::execute(QCoreApplication::applicationFilePath(), {"--make", src, QString::number(words)}) != 0) return 1;
    std::printf("one photo %.1f MB, one MP3 %.0f kB\n", QFile(pictures[0]).size() / 1e6, QFile(sounds[0]).size() / 1e3);
    // Warm the page cache the same way for every contender.
    for (const QString& f : pictures + sounds) {
        QFile file(f);
        if (file.open(QIODevice::ReadOnly)) file.readAll();
    }

    const Run pack = Spawned(QStringLiteral(WS_WORDPACK), {"build", src, tmp.path() + "/out", "--password", "bench"});
    // The packer's reader asks for the size that covers 400 x 260 (400 x 300 for a 4:3 photo);
    // libjpeg then decodes at the next eighth above it, for convert as for the packer.
    const QString reduced = QStringLiteral("jpeg:size=400x300");
    const Run convert =
        Time("xargs", {"-0", "-P", cores, "-I{}", "convert", "-define", reduced, "{}", "null:"}, NulList(pictures));
    const Run convertFit = Time("xargs", {"-0", "-P", cores, "-I{}", "convert", "-define", reduced, "{}", "-resize",
                                          "400x260^", "-gravity", "center", "-extent", "400x260", "-quality", "90",
                                          "jpg:/dev/null"},
                                NulList(pictures));
    const Run convertFull = Time("xargs", {"-0", "-P", cores, "-I{}", "convert", "{}", "null:"}, NulList(pictures));
    const Run sox = Time("xargs", {"-0", "-P", cores, "-I{}", "sox", "{}", "-n"}, NulList(sounds));
    const Run soxConvert = Time("xargs", {"-0", "-P", cores, "-I{}", "sox", "{}", "-r", "22050", "-c", "1", "-b", "16",
                                          "-t", "wav", "/dev/null"},
                                NulList(sounds));
    if (pack.seconds < 0 || convert.seconds < 0 || sox.seconds < 0) return 1;
    const double reference = std::max(convert.seconds, sox.seconds);
    std::printf("wordpack build, %d words: %.2f s, peak resident memory %.0f MB (goal under 500 MB)\n", words,
                pack.seconds, pack.maxRssKb / 1024.0);
    std::printf("convert (decode at the reduced size) over %s cores: %.2f s; with the same fit and JPEG output: %.2f s; "
                "full-size decode: %.2f s\n",
                qPrintable(cores), convert.seconds, convertFit.seconds, convertFull.seconds);
    std::printf("sox (decode) over %s cores: %.2f s; to 22,050 Hz mono WAV: %.2f s\n", qPrintable(cores), sox.seconds,
                soxConvert.seconds);
    std::printf("wordpack / slowest decoder: %.2f x (goal within 1.5 x)\n", pack.seconds / reference);
    return 0;
}
