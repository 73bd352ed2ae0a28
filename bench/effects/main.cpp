// SPDX-License-Identifier: GPL-3.0-or-later
// Runs every transition on two 400 x 260 pictures with the real tick clock and event pump
// in a QApplication, and reports per transition its steps, wall time and CPU time against
// the goals: wall time within 10 % of the steps' ticks, CPU time under 10 % of wall time.
//
//   bench_effects [--pictures OLD.jpg NEW.jpg] [--only NAME]
//   bench_effects --frames DIR [--pictures OLD.jpg NEW.jpg]
//
// --frames runs a few transitions in virtual time and saves a strip of their frames as
// DIR/<name>.png, to look at.

#include "platform/qtservices.h"
#include "study/effects/modtranseffects.h"
#include "study/effects/surface.h"
#include "study/picturebox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

using ws::modTransEffects;
using ws::Surface;
using Run = std::function<void(modTransEffects&, Surface&, Surface&)>;

// One row of the table: `run` calls one effect with its arguments already bound, and `stepDelay`,
// in milliseconds, must be put into the effects object's StepDelay before that call. `name` is a
// bare pointer, so it has to be a string literal; --only and SaveFrames pick variants by its exact
// text.
struct Variant {
    const char* name;
    Run run;
    int32_t stepDelay;
};

// The reader's arguments, each direction or axis once.
std::vector<Variant> Variants() {
    using M = modTransEffects;
    // The list comes to 23 variants: 4 wipes, 5 effects on 2 axes, 4 blinds and 5 masks. In each
    // lambda the first surface is the one drawn on and the second holds the new picture, whatever
    // the parameters are called.
    std::vector<Variant> v;
    // The lambdas run long after the loop has ended, so they capture the direction by value. The
    // names are spelled out case by case because `name` needs literals.
    for (int d : {1, 2, 4, 8})
        v.push_back({d == 1   ? "Wipe 1"
                     : d == 2 ? "Wipe 2"
                     : d == 4 ? "Wipe 4"
                              : "Wipe 8",
                     [d](M& m, Surface& a, Surface& b) { m.EffectWipe(a, b, d, 5); }, 1});
    for (int a : {1, 2}) {
        const bool one = a == 1;
        v.push_back({one ? "SplitIn 1" : "SplitIn 2",
                     [a](M& m, Surface& d, Surface& s) { m.EffectSplitIn(d, s, a, 4); }, 1});
        v.push_back({one ? "SplitOut 1" : "SplitOut 2",
                     [a](M& m, Surface& d, Surface& s) { m.EffectSplitOut(d, s, a, 4); }, 1});
        v.push_back({one ? "RandomLines 1" : "RandomLines 2",
                     [a](M& m, Surface& d, Surface& s) { m.EffectRandomLines(d, s, a, 2); }, 1});
        v.push_back({one ? "Comb 1" : "Comb 2",
                     [a](M& m, Surface& d, Surface& s) { m.EffectComb(d, s, a, 5, 1, true); }, 1});
        v.push_back({one ? "CombSlide 1" : "CombSlide 2",
                     [a](M& m, Surface& d, Surface& s) { m.EffectCombSlide(d, s, a, 5, 1, true); },
                     1});
    }
    // Blinds alone waits 50 ms a step. That is 3.2 ticks of 15.625 ms, so main() expects 4 ticks,
    // or 62.5 ms, for each step.
    for (int d : {1, 2, 4, 8})
        v.push_back({d == 1   ? "Blinds 1"
                     : d == 2 ? "Blinds 2"
                     : d == 4 ? "Blinds 4"
                              : "Blinds 8",
                     [d](M& m, Surface& a, Surface& b) { m.EffectBlinds(a, b, d, 1, 20); }, 50});
    // Each mask's name is paired with its shape and its own number of elements.
    const std::pair<const char*, std::pair<int16_t, int32_t>> masks[] = {
        {"MaskSweep", {M::MaskSweep, 30}},
        {"MaskCircle", {M::MaskCircle, 5}},
        {"MaskCornerFan", {M::MaskCornerFan, 25}},
        {"MaskDiagonal", {M::MaskDiagonal, 10}},
        {"MaskAntiDiagonal", {M::MaskAntiDiagonal, 10}},
    };
    for (const auto& [name, args] : masks) {
        const auto [shape, elements] = args;
        v.push_back({name,
                     [shape, elements](M& m, Surface& d, Surface& s) {
                         m.EffectMask(d, s, shape, elements);
                     },
                     1});
    }
    return v;
}

// Two word pictures of the content's size, made here so the program needs no content pack.
QImage MakePicture(bool second) {
    QImage image(400, 260, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 260);
    sky.setColorAt(0, second ? QColor(255, 214, 120) : QColor(120, 180, 255));
    sky.setColorAt(1, second ? QColor(255, 140, 60) : QColor(230, 245, 255));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(second ? QColor(70, 120, 40) : QColor(90, 170, 70));
    // The ellipse is centred at y = 320, below the 260-pixel picture, with a half-height of 120,
    // so only its top 60 pixels show as a hill.
    p.drawEllipse(QPointF(second ? 300 : 100, 320), 260, 120);
    QRadialGradient fruit(QPointF(second ? 160 : 240, 110), 70);
    fruit.setColorAt(0, second ? QColor(255, 250, 150) : QColor(255, 120, 110));
    fruit.setColorAt(1, second ? QColor(230, 190, 20) : QColor(190, 20, 30));
    p.setBrush(fruit);
    // Qt counts these angles in sixteenths of a degree, anticlockwise from three o'clock. The
    // chord runs from 200 to 340 degrees, which leaves the lower slice of the ellipse.
    if (second)
        p.drawChord(QRectF(60, 20, 220, 180), 200 * 16, 140 * 16);
    else
        p.drawEllipse(QPointF(240, 120), 70, 65);
    p.setPen(QColor(40, 40, 90));
    QFont font("DejaVu Sans", 28, QFont::Bold);
    p.setFont(font);
    p.drawText(QRect(0, 200, 400, 50), Qt::AlignCenter, second ? "banana" : "apple");
    // The painter must let go of the image before the image is handed back.
    p.end();
    return image;
}

// CPU time of the whole process, all threads together, so only the difference between two calls
// means anything.
double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Virtual time for the frame strips: every pump is one 1/64 s tick later.
class VirtualTime : public ws::TickClock, public ws::EventPump {
public:
    // At the starting count of 1000 this gives 15625 ms; the next tick is 15640.625 and is cut to
    // 15640.
    uint32_t GetTickCount() override { return static_cast<uint32_t>(ticks * 15.625); }
    // The wake time is ignored. Moving the count on is what lets an effect's wait end, as nothing
    // else advances this clock.
    void RunPendingEvents(uint32_t) override { ++ticks; }
    uint64_t ticks = 1000;
};

// Counts the loop's passes: about one a step when it waits instead of spinning.
class PassCounter : public ws::EventPump {
public:
    // Stands between the effects and the real pump and hands each call on with its wake time
    // unchanged. It keeps a reference, so the wrapped pump must outlive it.
    explicit PassCounter(ws::EventPump& pump) : pump_(pump) {}
    void RunPendingEvents(uint32_t wakeAt) override {
        ++passes;
        pump_.RunPendingEvents(wakeAt);
    }
    int passes = 0;

private:
    ws::EventPump& pump_;
};

// Runs the wanted variants without real waiting, keeps a copy of every refresh and lays six of
// them side by side. Returns an exit code: 1 at the first strip that cannot be written, with the
// rest left undone.
int SaveFrames(const QString& dir, const QImage& before, const QImage& after) {
    const char* wanted[] = {"Wipe 2",        "SplitOut 1",    "Comb 1",          "CombSlide 2",
                            "Blinds 4",      "RandomLines 1", "MaskSweep",       "MaskCircle",
                            "MaskCornerFan", "MaskDiagonal",  "MaskAntiDiagonal"};
    constexpr int kShown = 6;
    VirtualTime time;
    ws::ClockRandom random;
    // One object serves as both clock and pump, so each pump call is seen at once as time gone by.
    modTransEffects fx(time, time, random);
    for (const Variant& v : Variants()) {
        bool take = false;
        // Both names are C strings, and == on those would compare addresses; turning one into
        // std::string compares the text.
        for (const char* w : wanted) take = take || std::string(w) == v.name;
        if (!take) continue;
        Surface dest(400, 260), src(400, 260);
        dest.setImage(before);
        src.setImage(after);
        std::vector<QImage> frames;
        // The effect goes on drawing on the same surface, so each frame needs a deep copy. The
        // callback refers to this pass's `frames` and `dest`, which both live until the strip is
        // done.
        dest.onRefresh = [&] { frames.push_back(dest.image().copy()); };
        fx.StepDelay = v.stepDelay;
        v.run(fx, dest, src);
        // This also guarantees at least one frame, without which frames.size() - 1 below would
        // wrap round.
        frames.push_back(dest.image().copy());  // the final copy
        // Evenly spaced frames, first and last included, at half size.
        QImage strip(kShown * 202, 130 + 20, QImage::Format_RGB32);
        strip.fill(Qt::white);
        QPainter p(&strip);
        for (int i = 0; i < kShown; ++i) {
            // With 31 frames the picks are 0, 6, 12, 18, 24 and 30. With only 3 they repeat, as 0,
            // 0, 0, 1, 1, 2, but still end on the last.
            const size_t f = (frames.size() - 1) * i / (kShown - 1);
            p.drawImage(
                i * 202, 20,
                frames[f].scaled(200, 130, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            p.drawText(QRect(i * 202, 0, 200, 20), Qt::AlignCenter,
                       QString("%1 %2/%3").arg(v.name).arg(f).arg(frames.size() - 1));
        }
        // Painting has to be finished before the strip is saved.
        p.end();
        QString file = QString(v.name).replace(' ', '_');
        const QString path = dir + "/" + file + ".png";
        if (!strip.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QString framesDir, only, oldPath, newPath;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        // Each option is taken only when enough arguments follow it. One without its value falls
        // through to the usage text and exit code 2.
        if (args[i] == "--frames" && i + 1 < args.size())
            framesDir = args[++i];
        else if (args[i] == "--only" && i + 1 < args.size())
            only = args[++i];
        else if (args[i] == "--pictures" && i + 2 < args.size()) {
            oldPath = args[++i];
            newPath = args[++i];
        } else {
            std::fprintf(stderr,
                         "usage: bench_effects [--pictures OLD NEW] [--only NAME] "
                         "[--frames DIR]\n");
            return 2;
        }
    }

    // The pictures go through JPEG files and the picture box's loader, as the reader's do.
    QTemporaryDir temp;
    // The two paths are set together or not at all, so testing one is enough.
    if (oldPath.isEmpty()) {
        oldPath = temp.filePath("apple.jpg");
        newPath = temp.filePath("banana.jpg");
        MakePicture(false).save(oldPath, "JPG", 90);
        MakePicture(true).save(newPath, "JPG", 90);
    }
    ws::PictureBox picture1(400, 260, true), picture2(400, 260, false);
    if (!picture1.LoadPicture(oldPath) || !picture2.LoadPicture(newPath)) {
        std::fprintf(stderr, "cannot load %s or %s\n", qPrintable(oldPath), qPrintable(newPath));
        return 1;
    }
    // The transitions draw over picture1's surface, so its first content is kept as a separate
    // copy to start each run from.
    const QImage before = picture1.surface().image().copy();
    const QImage after = picture2.surface().image().copy();
    if (!framesDir.isEmpty()) return SaveFrames(framesDir, before, after);

    picture1.show();
    app.processEvents();

    ws::SteppedTickClock clock;
    ws::QtEventPump qtPump(clock);
    // The effects call the counter, which passes each call on to the Qt pump, so the count covers
    // exactly the passes the effects make.
    PassCounter pump(qtPump);
    ws::ClockRandom random;
    modTransEffects fx(clock, pump, random);

    int steps = 0;
    double repaintMs = 0;
    // The picture box's own callback is copied out first; the replacement below calls it, and
    // would otherwise call itself.
    const auto repaint = picture1.surface().onRefresh;
    picture1.surface().onRefresh = [&] {
        // An effect refreshes the surface once a step, so refreshes are counted as steps. The CPU
        // time spent in the callback is summed separately, to tell drawing on the window from
        // computing the picture.
        ++steps;
        const double before = CpuMs();
        repaint();
        repaintMs += CpuMs() - before;
    };

    std::printf(
        "| transition | steps | passes | expected ms | wall ms | wall / expected | CPU ms | "
        "of which repaint | CPU / wall |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    bool allMet = true;
    for (const Variant& v : Variants()) {
        if (!only.isEmpty() && only != v.name) continue;
        // The previous transition left the new picture here. The old one is put back and drawn
        // now, so that this repaint stays out of the measured time.
        picture1.surface().setImage(before);
        picture1.repaint();
        fx.StepDelay = v.stepDelay;
        // Start on a fresh tick, as a transition after a word's sound would.
        const uint32_t start = clock.GetTickCount();
        while (clock.GetTickCount() == start) pump.RunPendingEvents(start + 1);
        // The counters are cleared only now, because the wait above went through the same pump and
        // added passes of its own.
        steps = 0;
        repaintMs = 0;
        pump.passes = 0;
        QElapsedTimer wall;
        const double cpu0 = CpuMs();
        wall.start();
        v.run(fx, picture1.surface(), picture2.surface());
        const double wallMs = wall.nsecsElapsed() / 1e6;
        const double cpuMs = CpuMs() - cpu0;
        // A wait can end only on a tick, so delays round up: 1 ms takes 1 tick and 50 ms takes 4.
        const int ticksPerStep = static_cast<int>(std::ceil(v.stepDelay / 15.625));
        // For example, 20 steps of 50 ms give 20 x 4 x 15.625 = 1250 ms; a wall time of 1300 ms is
        // then a ratio of 1.04, within the goal.
        const double expected = steps * ticksPerStep * 15.625;
        const double ratio = wallMs / expected;
        const double load = cpuMs / wallMs;
        // Besides both time goals, the surface must end up equal to the new picture pixel for
        // pixel, so a transition that stops early counts as missed.
        const bool met = std::fabs(ratio - 1.0) <= 0.10 && load < 0.10 &&
                         picture1.surface().image() == picture2.surface().image();
        allMet = allMet && met;
        std::printf("| %s | %d | %d | %.0f | %.0f | %.3f | %.1f | %.1f | %.1f %% |%s\n", v.name,
                    steps, pump.passes, expected, wallMs, ratio, cpuMs, repaintMs, load * 100,
                    met ? "" : " missed");
        // Each row appears as soon as its transition is done, even when the output goes to a file
        // or a pipe.
        std::fflush(stdout);
    }
    std::printf(
        "\ngoals (wall within 10 %% of steps x ticks x 15.625 ms, CPU under 10 %% of "
        "wall): %s\n",
        allMet ? "met" : "missed");
    // A missed goal shows in the exit code too, so a script can act on it.
    return allMet ? 0 : 1;
}
