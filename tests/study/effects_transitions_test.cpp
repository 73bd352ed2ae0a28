// SPDX-License-Identifier: GPL-3.0-or-later
// The twelve transitions on small surfaces in virtual time: where each step draws, how many
// steps each takes, the end, cancellation and re-entrancy.
#include "platform/roundhalfeven.h"
#include "study/effects/modtranseffects.h"
#include "study/effects/surface.h"

#include "fakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <set>
#include <vector>

namespace ws {
namespace {

using test::FakeRandom;
using test::FakeTimeline;

// The marks use bits 22 and 23, above the coordinates that Pattern packs below them, so a pixel's
// surface and its point can be read separately. Moving either mark below bit 18 would mix it with
// x.
constexpr QRgb kDestMark = 1u << 22;
constexpr QRgb kSrcMark = 1u << 23;

// Every pixel tells which surface and which point it came from.
Surface Pattern(int w, int h, QRgb mark) {
    Surface s(w, h);
    // y fills bits 0 to 8 and x bits 9 to 17, so both sizes must stay within 512: a y of 512 would
    // already spill into x. The source point (3, 5) becomes 0xFF800605. With a size of 0 x 0 the
    // loops do nothing.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.image().setPixel(x, y, 0xFF000000u | mark | (static_cast<QRgb>(x) << 9) | y);
    return s;
}
// False does not prove that a pixel belongs to the old picture: plain black answers false too.
// Tests that need to know compare the pixel with the original as well.
bool FromSource(QRgb p) { return (p & kSrcMark) != 0; }
// Undoes the packing of Pattern. The 0x1FF masks drop the marks and the alpha, so the result means
// something just for pixels Pattern made.
QPoint Origin(QRgb p) { return QPoint((p >> 9) & 0x1FF, p & 0x1FF); }

// Compares colours with alpha forced to opaque on both sides, so a copy that leaves another alpha
// value still counts as the same picture. Images of different sizes differ; two empty ones of
// equal size match.
bool SameOver(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) | 0xFF000000u) != (b.pixel(x, y) | 0xFF000000u)) return false;
    return true;
}

using Run = std::function<void(modTransEffects&, Surface&, Surface&)>;

// One parameter of the TransitionTest suite: a call with fixed arguments, plus what the tests may
// expect of it. The name is used as well as shown: tests look for the prefixes "Blinds" and "Mask"
// in it, so renaming a case can change what is expected of it.
struct Case {
    const char* name;
    Run run;
    bool band;        // a band effect: its first step is drawn with s = 0
    bool inPlace;     // each pixel comes from the source's same point (not a slide)
    int readerSteps;  // steps drawn on 400 x 260 with the reader's arguments
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failure would print the parameter as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

using M = modTransEffects;
// The step counts follow from the size and the step. Wipe1 draws s = 0, 5 .. 255 over 260 rows,
// which is 52 steps; SplitIn1 covers half of them, 130 rows by 4, in 33. The blinds take 20 steps
// at any size, since they count across one blind of 20. Changing an argument here means working
// out readerSteps again.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"Wipe1", [](M& m, Surface& d, Surface& s) { m.EffectWipe(d, s, 1, 5); }, true, true, 52},
        {"Wipe2", [](M& m, Surface& d, Surface& s) { m.EffectWipe(d, s, 2, 5); }, true, true, 52},
        {"Wipe4", [](M& m, Surface& d, Surface& s) { m.EffectWipe(d, s, 4, 5); }, true, true, 80},
        {"Wipe8", [](M& m, Surface& d, Surface& s) { m.EffectWipe(d, s, 8, 5); }, true, true, 80},
        {"SplitIn1", [](M& m, Surface& d, Surface& s) { m.EffectSplitIn(d, s, 1, 4); }, true, true,
         33},
        {"SplitIn2", [](M& m, Surface& d, Surface& s) { m.EffectSplitIn(d, s, 2, 4); }, true, true,
         50},
        {"SplitOut1", [](M& m, Surface& d, Surface& s) { m.EffectSplitOut(d, s, 1, 4); }, true,
         true, 33},
        {"SplitOut2", [](M& m, Surface& d, Surface& s) { m.EffectSplitOut(d, s, 2, 4); }, true,
         true, 50},
        // 400 columns, three a step: 133 steps, then the last column ends the transition
        // in the middle of a step, without a Refresh; 260 rows: 86 steps.
        {"RandomLines1", [](M& m, Surface& d, Surface& s) { m.EffectRandomLines(d, s, 1, 2); },
         false, true, 133},
        {"RandomLines2", [](M& m, Surface& d, Surface& s) { m.EffectRandomLines(d, s, 2, 2); },
         false, true, 86},
        {"Comb1", [](M& m, Surface& d, Surface& s) { m.EffectComb(d, s, 1, 5, 1, true); }, true,
         true, 52},
        {"Comb2", [](M& m, Surface& d, Surface& s) { m.EffectComb(d, s, 2, 5, 1, true); }, true,
         true, 80},
        {"CombSlide1", [](M& m, Surface& d, Surface& s) { m.EffectCombSlide(d, s, 1, 5, 1, true); },
         true, false, 52},
        {"CombSlide2", [](M& m, Surface& d, Surface& s) { m.EffectCombSlide(d, s, 2, 5, 1, true); },
         true, false, 80},
        {"Blinds1", [](M& m, Surface& d, Surface& s) { m.EffectBlinds(d, s, 1, 1, 20); }, true,
         true, 20},
        {"Blinds2", [](M& m, Surface& d, Surface& s) { m.EffectBlinds(d, s, 2, 1, 20); }, true,
         true, 20},
        {"Blinds4", [](M& m, Surface& d, Surface& s) { m.EffectBlinds(d, s, 4, 1, 20); }, true,
         true, 20},
        {"Blinds8", [](M& m, Surface& d, Surface& s) { m.EffectBlinds(d, s, 8, 1, 20); }, true,
         true, 20},
        // 2W + 2H + 5 sweep lines, 30 a step.
        {"MaskSweep", [](M& m, Surface& d, Surface& s) { m.EffectMask(d, s, M::MaskSweep, 30); },
         false, true, 45},
        // Radii -1 .. 238, five a step, up to the half diagonal 239.
        {"MaskCircle", [](M& m, Surface& d, Surface& s) { m.EffectMask(d, s, M::MaskCircle, 5); },
         false, true, 48},
        // W + H + 3 fan lines, 25 a step.
        {"MaskCornerFan",
         [](M& m, Surface& d, Surface& s) { m.EffectMask(d, s, M::MaskCornerFan, 25); }, false,
         true, 27},
        // W column pairs, 10 a step.
        {"MaskDiagonal",
         [](M& m, Surface& d, Surface& s) { m.EffectMask(d, s, M::MaskDiagonal, 10); }, false, true,
         40},
        // W + 1 line pairs, 10 a step.
        {"MaskAntiDiagonal",
         [](M& m, Surface& d, Surface& s) { m.EffectMask(d, s, M::MaskAntiDiagonal, 10); }, false,
         true, 41},
    };
    return cases;
}

// Holds the surfaces, the effects object and a virtual clock for one run, and records a copy of
// the destination at each Refresh. Tests then judge the frames after the run has ended. The
// refresh handler captures this, so a Rig must not be copied or moved.
class Rig {
public:
    Rig(int w, int h) : dest(Pattern(w, h, kDestMark)), src(Pattern(w, h, kSrcMark)) {
        // A deep copy, taken before any effect runs, so later drawing into dest cannot change it.
        original = dest.image().copy();
        dest.onRefresh = [this] {
            // Copied for the same reason: each frame must keep the state of its own step while
            // dest is drawn on.
            frames.push_back(dest.image().copy());
            times.push_back(line.now);
            delays.push_back(fx.StepDelay);
        };
        // A fixed seed keeps the shuffles the same from run to run. The longest list, 400 columns
        // shuffled in three passes, takes 1200 draws, so 4000 values are enough for any case.
        std::mt19937 gen(7);
        std::uniform_real_distribution<double> uniform(0.0, 1.0);
        for (int i = 0; i < 4000; ++i) random.values.push_back(uniform(gen));
    }
    void Run(const Case& c) { c.run(fx, dest, src); }

    // The order of these members matters: fx is given references to line and random, so both must
    // be declared, and thus constructed, before it.
    FakeTimeline line;
    FakeRandom random;
    // The same timeline serves as clock and as event pump, so virtual time moves on when the
    // effect pumps and no test really waits.
    modTransEffects fx{line, line, random};
    Surface dest, src;
    QImage original;
    std::vector<QImage> frames;
    std::vector<uint64_t> times;
    std::vector<int32_t> delays;
};

class TransitionTest : public ::testing::TestWithParam<Case> {};

TEST_P(TransitionTest, FinishesWithTheSourceAfterItsSteps) {
    Rig rig(400, 260);
    // Counted after the Rig is built, so its own two surfaces are in the baseline and any
    // difference at the end is a surface the effect still holds.
    const int liveBefore = Surface::LiveCount();
    rig.Run(GetParam());
    EXPECT_FALSE(rig.fx.EffectRunning);
    EXPECT_TRUE(SameOver(rig.dest.image(), rig.src.image()));
    // The finishing copy adds no frame. Wipe1 refreshes last at s = 255, with five rows still old,
    // and those rows arrive without a Refresh.
    EXPECT_EQ(static_cast<int>(rig.frames.size()), GetParam().readerSteps);
    ASSERT_FALSE(rig.frames.empty());
    // The tick belongs to the last drawn step, not to the end of the transition. It matters to the
    // next transition, which waits StepDelay from it.
    EXPECT_EQ(rig.fx.LastStepTick, static_cast<int32_t>(rig.times.back()));
    EXPECT_EQ(Surface::LiveCount(), liveBefore);
}

TEST_P(TransitionTest, EveryFrameShowsOnlyTheTwoPicturesAndGrows) {
    // Odd sizes that are no multiple of most steps used here, so halves must be rounded and the
    // last band or blind is cut off.
    Rig rig(37, 23);
    rig.Run(GetParam());
    ASSERT_TRUE(SameOver(rig.dest.image(), rig.src.image()));
    // At s = 0 a band has no width, so the first Refresh must show the untouched old picture. The
    // random lines and the masks reveal something in their first step and are left out.
    if (GetParam().band) {
        EXPECT_TRUE(SameOver(rig.frames.front(), rig.original));
    }
    std::set<std::pair<int, int>> shown;  // points showing the new picture
    for (size_t f = 0; f < rig.frames.size(); ++f) {
        const QImage& frame = rig.frames[f];
        std::set<std::pair<int, int>> now;
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x) {
                const QRgb p = frame.pixel(x, y) | 0xFF000000u;
                // A pixel without the source mark must be exactly the old one at this point. This
                // also catches stray colours and old pixels that have moved.
                if (!FromSource(p)) {
                    ASSERT_EQ(p, rig.original.pixel(x, y) | 0xFF000000u) << f;
                    continue;
                }
                // The comb slides move the new picture while it comes in, so their pixels may stem
                // from another point until the end.
                if (GetParam().inPlace) {
                    ASSERT_EQ(Origin(p), QPoint(x, y)) << f;
                }
                now.insert({x, y});
            }
        // What has been revealed must stay revealed: each frame's set of new points has to contain
        // the previous one. Points are compared, not colours, so a sliding picture passes too.
        for (const auto& point : shown)
            ASSERT_TRUE(now.count(point)) << "frame " << f << " lost a point it had shown";
        shown = now;
    }
}

TEST_P(TransitionTest, EmptyDestinationEndsAtTheFirstStepExceptTheBlinds) {
    Rig rig(0, 0);
    rig.Run(GetParam());
    EXPECT_FALSE(rig.fx.EffectRunning);
    // The blinds' loop runs over the width of a blind, not over the surface, so an empty surface
    // still gets its 20 refreshes. The other effects meet their end condition before drawing
    // anything.
    const bool blinds = std::string(GetParam().name).starts_with("Blinds");
    EXPECT_EQ(rig.frames.size(), blinds ? 20u : 0u);
}

TEST_P(TransitionTest, DrawsNothingWhileAnotherRuns) {
    Rig rig(37, 23);
    // Set by hand to act as a transition already in progress. The refused call must leave the flag
    // true, or it would cancel the one that owns it.
    rig.fx.EffectRunning = true;
    rig.Run(GetParam());
    EXPECT_TRUE(rig.fx.EffectRunning);
    EXPECT_TRUE(rig.frames.empty());
    // The refusal comes before the step loop: even one pump could run handlers.
    EXPECT_EQ(rig.line.pumps, 0);
    EXPECT_TRUE(SameOver(rig.dest.image(), rig.original));
}

TEST_P(TransitionTest, StartedFromAnEventDuringAnotherDrawsNothing) {
    Rig rig(37, 23);
    Surface otherDest = Pattern(37, 23, kDestMark), otherSrc = Pattern(37, 23, kSrcMark);
    const QImage otherBefore = otherDest.image().copy();
    int nested = 0;
    // The second pump falls in the middle of the outer wipe, which has drawn two steps by then.
    // The inner call uses the same fx and so finds EffectRunning set.
    rig.line.onPump = [&] {
        if (rig.line.pumps == 2) {
            ++nested;
            GetParam().run(rig.fx, otherDest, otherSrc);
        }
    };
    rig.fx.EffectWipe(rig.dest, rig.src, 1, 3);
    // Proves that the handler did start the inner transition; without this the checks below could
    // pass with nothing tried.
    EXPECT_EQ(nested, 1);
    EXPECT_TRUE(SameOver(otherDest.image(), otherBefore));
    EXPECT_TRUE(SameOver(rig.dest.image(), rig.src.image())) << "the first one runs on";
}

TEST_P(TransitionTest, CancelledMidwayKeepsThePartialImageAndReleasesItsSurfaces) {
    Rig rig(37, 23);
    const int liveBefore = Surface::LiveCount();
    std::vector<int> liveDuring;
    // Clearing EffectRunning from an event handler is how a transition is cancelled. The loop
    // notices it after the pump returns.
    rig.line.onPump = [&] {
        liveDuring.push_back(Surface::LiveCount() - liveBefore);
        if (rig.line.pumps == 2) rig.fx.EffectRunning = false;
    };
    rig.Run(GetParam());
    EXPECT_EQ(rig.line.pumps, 2) << "ends at the next pass";
    // A pass draws its step before it pumps, so two pumps give two frames and no third step
    // follows.
    ASSERT_EQ(rig.frames.size(), 2u);
    EXPECT_TRUE(SameOver(rig.dest.image(), rig.frames.back())) << "no final copy";
    EXPECT_FALSE(SameOver(rig.dest.image(), rig.src.image()));
    EXPECT_EQ(Surface::LiveCount(), liveBefore);
    const bool mask = std::string(GetParam().name).starts_with("Mask");
    // The masks hold two surfaces of their own while they run, the other effects none. The check
    // after the run shows that cancelling gives them back too.
    EXPECT_EQ(liveDuring.front(), mask ? 2 : 0);
}

// GoogleTest builds the test names from the case names, so these must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(All, TransitionTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the band effects draw: the frame after their third step (s = 2 * step).
struct Band {
    const char* name;
    Run run;
    int s;
    // The source point shown at (x, y), or none where the old picture still shows.
    std::function<std::optional<QPoint>(int x, int y, int s)> shows;
};

TEST(BandGeometryTest, ThirdStepUncoversTheBandsOfItsDirection) {
    constexpr int W = 37, H = 23;
    // 18.5 goes down to 18 and 11.5 up to 12, as both go to the even neighbour. SplitOut1 at s = 6
    // therefore shows rows 6 to 17, and SplitOut2 columns 12 to 23.
    const int halfW = RoundHalfEven(W / 2.0), halfH = RoundHalfEven(H / 2.0);  // 18, 12
    using P = std::optional<QPoint>;
    // For effects that draw in place: a revealed point shows the source at the same coordinates.
    // The comb slides need a shifted point and build their own result.
    auto at = [](bool on, int x, int y) { return on ? P(QPoint(x, y)) : P(); };
    const Band bands[] = {
        {"Wipe1", [](M& m, Surface& d, Surface& s) { m.EffectWipe(d, s, 1, 3); }, 6,
         [&](int x, int y, int s) { return at(y < s, x, y); }},
        {"Wipe2", [](M& m, Surface& d, Surface& s) { m.EffectWipe(d, s, 2, 3); }, 6,
         [&](int x, int y, int s) { return at(y >= H - s, x, y); }},
        {"Wipe4", [](M& m, Surface& d, Surface& s) { m.EffectWipe(d, s, 4, 3); }, 6,
         [&](int x, int y, int s) { return at(x < s, x, y); }},
        {"Wipe8", [](M& m, Surface& d, Surface& s) { m.EffectWipe(d, s, 8, 3); }, 6,
         [&](int x, int y, int s) { return at(x >= W - s, x, y); }},
        {"SplitIn1", [](M& m, Surface& d, Surface& s) { m.EffectSplitIn(d, s, 1, 3); }, 6,
         [&](int x, int y, int s) { return at(y < s || y >= H - s, x, y); }},
        {"SplitIn2", [](M& m, Surface& d, Surface& s) { m.EffectSplitIn(d, s, 2, 3); }, 6,
         [&](int x, int y, int s) { return at(x < s || x >= W - s, x, y); }},
        {"SplitOut1", [](M& m, Surface& d, Surface& s) { m.EffectSplitOut(d, s, 1, 3); }, 6,
         [&](int x, int y, int s) { return at(y >= halfH - s && y < halfH + s, x, y); }},
        {"SplitOut2", [](M& m, Surface& d, Surface& s) { m.EffectSplitOut(d, s, 2, 3); }, 6,
         [&](int x, int y, int s) { return at(x >= halfW - s && x < halfW + s, x, y); }},
        {"Comb1", [](M& m, Surface& d, Surface& s) { m.EffectComb(d, s, 1, 3, 1, true); }, 6,
         [&](int x, int y, int s) { return at(x % 2 == 0 ? y < s : y >= H - s, x, y); }},
        {"Comb2", [](M& m, Surface& d, Surface& s) { m.EffectComb(d, s, 2, 3, 1, true); }, 6,
         [&](int x, int y, int s) { return at(y % 2 == 0 ? x < s : x >= W - s, x, y); }},
        {"Comb1Wide", [](M& m, Surface& d, Surface& s) { m.EffectComb(d, s, 1, 3, 4, false); }, 6,
         [&](int x, int y, int s) { return at(x / 4 % 2 == 1 ? y < s : y >= H - s, x, y); }},
        {"CombSlide1", [](M& m, Surface& d, Surface& s) { m.EffectCombSlide(d, s, 1, 3, 1, true); },
         6,
         [&](int x, int y, int s) {
             // The strip enters with its far edge first. At s = 6 row 0 of an even column shows
             // source row 17, so the last six rows are visible at the top.
             if (x % 2 == 0) return y < s ? P(QPoint(x, y + H - s)) : P();
             // Odd columns come in from below: row 17 shows source row 0, and the strip moves up
             // as s grows.
             return y >= H - s ? P(QPoint(x, y - (H - s))) : P();
         }},
        {"CombSlide2", [](M& m, Surface& d, Surface& s) { m.EffectCombSlide(d, s, 2, 3, 1, true); },
         6,
         [&](int x, int y, int s) {
             // The same slide turned sideways: at s = 6 column 0 of an even row shows source
             // column 31, and column 31 of an odd row shows source column 0.
             if (y % 2 == 0) return x < s ? P(QPoint(x + W - s, y)) : P();
             return x >= W - s ? P(QPoint(x - (W - s), y)) : P();
         }},
        {"Blinds1", [](M& m, Surface& d, Surface& s) { m.EffectBlinds(d, s, 1, 1, 20); }, 2,
         [&](int x, int y, int s) { return at(y % 20 < s, x, y); }},
        {"Blinds2", [](M& m, Surface& d, Surface& s) { m.EffectBlinds(d, s, 2, 1, 20); }, 2,
         [&](int x, int y, int s) { return at(y % 20 >= 20 - s, x, y); }},
        {"Blinds4", [](M& m, Surface& d, Surface& s) { m.EffectBlinds(d, s, 4, 1, 20); }, 2,
         [&](int x, int y, int s) { return at(x % 20 < s, x, y); }},
        {"Blinds8", [](M& m, Surface& d, Surface& s) { m.EffectBlinds(d, s, 8, 1, 20); }, 2,
         [&](int x, int y, int s) { return at(x % 20 >= 20 - s, x, y); }},
    };
    for (const Band& b : bands) {
        Rig rig(W, H);
        b.run(rig.fx, rig.dest, rig.src);
        ASSERT_GE(rig.frames.size(), 3u) << b.name;
        // Index 2 is the third step. With a step of 3 that is s = 6, and with the blinds' step of
        // 1 it is s = 2, where Blinds1 shows rows 0, 1, 20 and 21.
        const QImage& frame = rig.frames[2];
        // Mismatches are counted and checked once per row of the table, so a wrong band gives one
        // message instead of hundreds.
        int wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const std::optional<QPoint> want = b.shows(x, y, b.s);
                const QRgb got = frame.pixel(x, y) | 0xFF000000u;
                const QRgb expected = want ? rig.src.pixel(want->x(), want->y())
                                           : (rig.original.pixel(x, y) | 0xFF000000u);
                if (got != expected) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << b.name;
    }
}

TEST(BandGeometryTest, WipeWithAnUnknownDirectionCopiesOnlyAtTheEnd) {
    Rig rig(10, 6);
    rig.fx.EffectWipe(rig.dest, rig.src, 3, 2);  // ends on the height, as directions 1, 2
    // Height 6 by 2 gives s = 0, 2, 4. Ending on the width of 10 would give five frames.
    ASSERT_EQ(rig.frames.size(), 3u);
    for (const QImage& f : rig.frames) EXPECT_TRUE(SameOver(f, rig.original));
    EXPECT_TRUE(SameOver(rig.dest.image(), rig.src.image()));
}

// Halves round to even: 101 / 2 = 50.5 gives 50, 103 / 2 = 51.5 gives 52.
TEST(SplitTest, OddHeightsUseTheHalfRoundedToEven) {
    struct Row {
        int H, half;
    };
    for (const Row r : {Row{101, 50}, Row{103, 52}, Row{100, 50}}) {
        for (bool out : {false, true}) {
            Rig rig(8, r.H);
            if (out)
                rig.fx.EffectSplitOut(rig.dest, rig.src, 1, 1);
            else
                rig.fx.EffectSplitIn(rig.dest, rig.src, 1, 1);
            // With a step of 1 the number of frames is the half itself, s = 0 .. half - 1, so a
            // different rounding shows up directly as another count.
            EXPECT_EQ(static_cast<int>(rig.frames.size()), r.half) << r.H << " out=" << out;
            if (out) {
                // After s = 1 exactly the rows half - 1 and half show the new picture.
                std::set<int> rows;
                // Column 0 stands for the whole row, since a horizontal band spans the full width.
                for (int y = 0; y < r.H; ++y)
                    if (FromSource(rig.frames[1].pixel(0, y))) rows.insert(y);
                EXPECT_EQ(rows, (std::set<int>{r.half - 1, r.half})) << r.H;
            }
        }
    }
}

TEST(RandomLinesTest, CopiesEveryLineOnceThreeAStep) {
    for (int axis : {1, 2}) {
        Rig rig(37, 23);
        const int count = axis == 1 ? 37 : 23;
        // The draws taken are measured by how many queued values are gone: 111 for 37 columns,
        // which is one per entry in each pass.
        const size_t queued = rig.random.values.size();
        rig.fx.EffectRandomLines(rig.dest, rig.src, axis, 2);
        EXPECT_EQ(rig.random.reseeds, 1);
        EXPECT_EQ(queued - rig.random.values.size(), 3u * count) << "three shuffle passes";

        std::vector<int> order;
        std::set<int> seen;
        for (const QImage& f : rig.frames) {
            std::vector<int> fresh;
            for (int p = 0; p < count; ++p) {
                const QRgb px = axis == 1 ? f.pixel(p, 0) : f.pixel(0, p);
                // Lines seen in earlier frames stay visible, so just those new to this frame count
                // as drawn by its step.
                if (FromSource(px) && !seen.count(p)) fresh.push_back(p);
            }
            EXPECT_EQ(fresh.size(), 3u) << "axis " << axis;
            for (int p : fresh) {
                seen.insert(p);
                order.push_back(p);
                // The whole line, not a part of it.
                for (int q = 0; q < (axis == 1 ? 23 : 37); ++q)
                    EXPECT_TRUE(FromSource(axis == 1 ? f.pixel(p, q) : f.pixel(q, p)));
            }
        }
        // 37 = 12 * 3 + 1 and 23 = 7 * 3 + 2: the rest arrives with the final copy.
        EXPECT_EQ(rig.frames.size(), static_cast<size_t>(count / 3)) << axis;
        EXPECT_EQ(seen.size(), static_cast<size_t>(count / 3 * 3));
        // Lines within one frame are gathered in ascending order, so an unshuffled list would come
        // out fully sorted here.
        EXPECT_FALSE(std::is_sorted(order.begin(), order.end())) << "shuffled";
        EXPECT_TRUE(SameOver(rig.dest.image(), rig.src.image()));
    }
}

TEST(RandomLinesTest, ShuffleDrawsFromTheWholeList) {
    // Every draw just below 1 picks the last entry, so each pass rotates the list right by
    // one.
    Rig rig(10, 4);
    // With the queue empty each draw returns the fallback.
    rig.random.values.clear();
    rig.random.fallback = 0.999999;
    // The last argument counts lines beyond the first, so 0 draws one line a step. That makes the
    // order exact, which the scan of a frame with three new lines would hide. The passes turn 0 ..
    // 9 into 9, 0 .. 8, then 8, 9, 0 .. 7, then 7, 8, 9, 0 .. 6.
    rig.fx.EffectRandomLines(rig.dest, rig.src, 1, 0);
    std::vector<int> order;
    std::set<int> seen;
    for (const QImage& f : rig.frames)
        for (int p = 0; p < 10; ++p)
            if (FromSource(f.pixel(p, 0)) && seen.insert(p).second) order.push_back(p);
    EXPECT_EQ(order, (std::vector<int>{7, 8, 9, 0, 1, 2, 3, 4, 5, 6}));
}

TEST(MaskTest, CircleEndsAtTheHalfDiagonal) {
    // One radius a step: the step count is the limit itself, round(238.54...) = 239.
    Rig rig(400, 260);
    // Five radii a step would not tell the limits 238 and 239 apart, as both need 48 steps.
    rig.fx.EffectMask(rig.dest, rig.src, M::MaskCircle, 1);
    EXPECT_EQ(rig.frames.size(), 239u);
    EXPECT_TRUE(SameOver(rig.dest.image(), rig.src.image()));
}

// Bounds the first step from both sides: shown fails when nothing is drawn, allowed fails when too
// much is. The region is deliberately a little wider than the shape, so the exact rasterising of
// edges does not matter.
struct FirstMaskStep {
    const char* name;
    int16_t shape;
    int32_t elements;
    QPoint shown;                               // must show the new picture
    std::function<bool(int x, int y)> allowed;  // nothing new outside this
};

TEST(MaskTest, FirstStepUncoversWhereItsShapeBegins) {
    constexpr int W = 40, H = 26;  // centre (20, 13)
    // For the corner fan the outermost line runs from (0, 0) to (24, 26), so x may reach 24 * y /
    // 26 plus one column. The rule is multiplied by H to stay in integers: at y = 13 it allows x
    // up to 13.
    const FirstMaskStep steps[] = {
        // Thirty lines from the centre to the top edge's first columns.
        {"Sweep", M::MaskSweep, 30, QPoint(20, 13),
         [](int x, int y) { return y <= 13 && x <= 29; }},
        // Radii -1 .. 3 round the centre.
        {"Circle", M::MaskCircle, 5, QPoint(20, 13),
         [](int x, int y) { return x >= 17 && x <= 22 && y >= 10 && y <= 15; }},
        // Lines from the top-left corner to the bottom edge's columns 0 .. 24.
        {"CornerFan", M::MaskCornerFan, 25, QPoint(0, 0),
         [](int x, int y) { return x * H <= 24 * y + H; }},
        // Columns 1 .. 10 from the top and W - 1 .. W - 10 from the bottom.
        {"Diagonal", M::MaskDiagonal, 10, QPoint(1, 0),
         [](int x, int y) { return (x >= 1 && x <= 10 && y <= 8) || (x >= 30 && y >= 18); }},
        // Lines along the anti-diagonal, not yet near the two far corners.
        {"AntiDiagonal", M::MaskAntiDiagonal, 10, QPoint(20, 13),
         [](int x, int y) { return !(x < 8 && y < 5) && !(x > 31 && y > 20); }},
    };
    for (const FirstMaskStep& m : steps) {
        Rig rig(W, H);
        rig.fx.EffectMask(rig.dest, rig.src, m.shape, m.elements);
        ASSERT_FALSE(rig.frames.empty());
        // The effect has run to its end by now; the recorded first frame is what counts.
        const QImage& f = rig.frames[0];
        EXPECT_TRUE(FromSource(f.pixel(m.shown))) << m.name;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (FromSource(f.pixel(x, y))) {
                    EXPECT_TRUE(m.allowed(x, y)) << m.name << " at " << x << "," << y;
                }
    }
}

// A pump that lets only 20 ms pass per call, to see passes without a due step.
class ShortPump : public EventPump {
public:
    explicit ShortPump(FakeTimeline& line) : line_(line) {}
    void RunPendingEvents(uint32_t wakeAt) override {
        wakes.push_back(wakeAt);
        line_.Advance(20);
    }
    std::vector<uint32_t> wakes;

private:
    FakeTimeline& line_;
};

TEST(StepLoopTest, StepsOnlyWhenDueAndPumpsOnEveryPass) {
    FakeTimeline line;
    ShortPump pump(line);
    modTransEffects fx(line, pump);
    Surface dest = Pattern(10, 6, kDestMark), src = Pattern(10, 6, kSrcMark);
    std::vector<uint64_t> times;
    dest.onRefresh = [&] { times.push_back(line.now); };
    fx.StepDelay = 50;
    // The clock starts at 1000, so the first step is due at 990 + 50 = 1040 and not at once: the
    // delay also holds between two transitions.
    fx.LastStepTick = 990;  // carried over from an earlier transition
    fx.EffectWipe(dest, src, 1, 2);
    // Due at 1040, 1100, 1160 (the first pass at or after each last step + 50).
    EXPECT_EQ(times, (std::vector<uint64_t>{1040, 1100, 1160}));
    // The pass at 1220 finds s = 6 equal to the height and ends the wipe, without a Refresh and
    // without moving the tick.
    EXPECT_EQ(fx.LastStepTick, 1160);
    ASSERT_FALSE(pump.wakes.empty());
    EXPECT_EQ(pump.wakes.front(), 1040u);
    // The loop asks to be woken at the last step plus the delay, 1160 + 50, even though nothing is
    // left to draw by then.
    EXPECT_EQ(pump.wakes.back(), 1210u);
    // Passes: 2 before the first step, then 3 after each step.
    EXPECT_EQ(pump.wakes.size(), 2u + 3u * 3u);
}

// The comb and the masks draw only what moved since their last step; a picture changed
// under them in the middle (by a handler run between steps) must still show everywhere
// they have revealed.
TEST(TransitionTest, SourceChangedMidwayShowsEverywhereRevealed) {
    // ws::Run is spelled out because the class GoogleTest makes for a test inherits a member
    // called Run, which would hide the alias.
    const std::pair<const char*, ws::Run> runs[] = {
        {"Comb", [](M& m, Surface& d, Surface& s) { m.EffectComb(d, s, 1, 5, 1, true); }},
        {"MaskCircle", [](M& m, Surface& d, Surface& s) { m.EffectMask(d, s, M::MaskCircle, 5); }},
        {"MaskSweep", [](M& m, Surface& d, Surface& s) { m.EffectMask(d, s, M::MaskSweep, 30); }},
    };
    constexpr QRgb kOld = 0xFF0000FF, kNew = 0xFF00FF00;
    for (const auto& [name, run] : runs) {
        FakeTimeline line;
        modTransEffects fx(line, line);
        Surface dest(80, 60), src(80, 60);
        dest.Fill(0xFF000001);
        src.Fill(kOld);
        std::vector<QImage> frames;
        dest.onRefresh = [&] { frames.push_back(std::as_const(dest).image().copy()); };
        int pumps = 0;
        line.onPump = [&] {
            // The change comes from inside the third pump, after three steps are drawn. An effect
            // that kept a snapshot of the source, or never redrew its earlier strips, would go on
            // showing kOld.
            if (++pumps == 3) src.Fill(kNew);
        };
        run(fx, dest, src);
        // Makes sure that the check below has at least frames 4 and 5 to look at and cannot pass
        // on an empty loop.
        ASSERT_GT(frames.size(), 5u) << name;
        int stale = 0;
        for (size_t f = 4; f < frames.size(); ++f)  // drawn after the change
            for (int y = 0; y < 60; ++y)
                for (int x = 0; x < 80; ++x) stale += frames[f].pixel(x, y) == kOld;
        EXPECT_EQ(stale, 0) << name;
    }
}

}  // namespace
}  // namespace ws
