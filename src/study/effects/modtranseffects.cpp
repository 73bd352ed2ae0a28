// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/effects/modtranseffects.h"

#include "platform/services.h"
#include "platform/roundhalfeven.h"
#include "study/effects/surface.h"

#include <cmath>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

namespace ws {

namespace {

// Reveals a source picture on a destination surface step by step, in one of twelve ways picked at
// random. ShowWithTransition picks a number, RunTransition maps it to an effect with its
// parameters, and each effect hands RunSteps an end test and a drawing function. RunSteps paces
// the steps by the clock, runs pending events between them and closes with a full copy, so an
// effect need not reach the last pixel itself. Effects share StepDelay, LastStepTick and
// EffectRunning, and return at once unless EffectIdle() holds. Both surfaces must outlive the
// call, since events run inside it.
void Copy(Surface& dest, const Surface& src, int x, int y, int w, int h) {
    dest.BitBlt(x, y, w, h, src, x, y, SRCCOPY);
}

int32_t Half(int32_t size) { return RoundHalfEven(size / 2.0); }

// Two bands `s` wide starting at `a` and at `b`: rows for axis 1, columns for axis 2.
void CopyBands(Surface& dest, const Surface& src, int32_t axis, int a, int b, int s) {
    // The caller picks a and b so that both bands lie inside the surface. An axis other than 1 or
    // 2 draws nothing, and the picture then appears only with the closing copy.
    const int W = dest.width(), H = dest.height();
    if (axis == 1) {
        Copy(dest, src, 0, a, W, s);
        Copy(dest, src, 0, b, W, s);
    } else if (axis == 2) {
        Copy(dest, src, a, 0, s, H);
        Copy(dest, src, b, 0, s, H);
    }
}

// The part of the outline a mask shape is working on. The sweep goes through all four sides; the
// corner fan uses Top for the bottom edge and Right for the right edge; the two diagonals use only
// Top and Finished.
enum class SweepPhase { Top, Right, Bottom, Left, Finished };

}  // namespace

modTransEffects::modTransEffects(TickClock& clock, EventPump& pump) : clock_(clock), pump_(pump) {}

modTransEffects::modTransEffects(TickClock& clock, EventPump& pump, RandomSource& shuffle)
    : shuffleRandom(&shuffle), clock_(clock), pump_(pump) {}

bool modTransEffects::StepDue() {
    // Compared as a difference, so a counter that wraps round stays in order.
    const uint32_t due = static_cast<uint32_t>(LastStepTick) + static_cast<uint32_t>(StepDelay);
    // With LastStepTick at 0xFFFFFFF0 and a delay of 50, due wraps to 34. Tick 0xFFFFFFFE gives
    // -36, not yet due, and tick 40 gives 6, due.
    return static_cast<int32_t>(clock_.GetTickCount() - due) >= 0;
}

void modTransEffects::RunSteps(Surface& dest, Surface& src, int32_t advance,
                               const std::function<bool(int32_t)>& endTest,
                               const std::function<bool(int32_t&)>& drawStep,
                               const std::function<void()>& release) {
    const int W = dest.width();
    const int H = dest.height();
    // Set before the loop and tested on each round: an event handler that clears it cancels the
    // effect, and the destination then keeps whatever the last step drew.
    EffectRunning = true;
    int32_t s = 0;
    while (EffectRunning) {
        if (StepDue()) {
            // The end test comes first, so drawStep never sees a finished s. A drawStep that
            // returns false ends the effect too, and what it drew in that call is covered by the
            // full copy below.
            if (endTest(s) || !drawStep(s)) {
                if (release) release();
                EffectRunning = false;
                // Not shown here: the caller refreshes the destination itself.
                Copy(dest, src, 0, 0, W, H);
                return;
            }
            dest.Refresh();
            // Taken after the refresh, so the delay runs from the end of a step's drawing and slow
            // drawing does not make later steps bunch up.
            LastStepTick = static_cast<int32_t>(clock_.GetTickCount());
            // drawStep gets s by reference and may already have moved it; advance comes on top of
            // that.
            s += advance;
        }
        // Runs on rounds without a step as well, with the tick of the next step as its deadline.
        // Handlers can therefore run between any two steps.
        pump_.RunPendingEvents(static_cast<uint32_t>(LastStepTick) +
                               static_cast<uint32_t>(StepDelay));
    }
    // Reached only after a cancel. The finished path has already released and returned, so release
    // runs exactly once either way.
    if (release) release();
}

void modTransEffects::EffectWipe(Surface& dest, Surface& src, int32_t direction, int32_t step) {
    if (!EffectIdle()) return;
    const int W = dest.width(), H = dest.height();
    // Directions 1 and 2 grow along the height, 4 and 8 along the width. With H = 12 and step 5, s
    // takes 0, 5 and 10; at 15 the end test stops the wipe and the closing copy fills the last two
    // rows.
    RunSteps(
        dest, src, step, [&](int32_t s) { return direction < 4 ? s >= H : s >= W; },
        [&](int32_t& s) {
            switch (direction) {
                case 1: Copy(dest, src, 0, 0, W, s); break;
                case 2: Copy(dest, src, 0, H - s, W, s); break;
                case 4: Copy(dest, src, 0, 0, s, H); break;
                case 8: Copy(dest, src, W - s, 0, s, H); break;
                default: break;
            }
            return true;
        });
}

void modTransEffects::EffectSplitIn(Surface& dest, Surface& src, int32_t axis, int32_t step) {
    EffectSplit(dest, src, axis, step, true);
}

void modTransEffects::EffectSplitOut(Surface& dest, Surface& src, int32_t axis, int32_t step) {
    EffectSplit(dest, src, axis, step, false);
}

// The two splits differ only in where their two bands grow from: the edges or the middle.
void modTransEffects::EffectSplit(Surface& dest, Surface& src, int32_t axis, int32_t step,
                                  bool fromEdges) {
    if (!EffectIdle()) return;
    // The bands need to cover only half the size each. For a height of 100 and step 4, s runs from
    // 0 to 48 and ends at 52; at s = 48 the bands from the edges cover rows 0-47 and 52-99, those
    // from the middle rows 2-97.
    const int32_t size = axis == 1 ? dest.height() : dest.width();
    const int32_t half = Half(size);
    RunSteps(
        dest, src, step, [&](int32_t s) { return s >= half; },
        [&](int32_t& s) {
            if (fromEdges)
                CopyBands(dest, src, axis, 0, size - s, s);
            else
                CopyBands(dest, src, axis, half - s, half, s);
            return true;
        });
}

void modTransEffects::EffectRandomLines(Surface& dest, Surface& src, int32_t axis,
                                        int32_t extraLines) {
    if (!EffectIdle()) return;
    const int W = dest.width(), H = dest.height();
    // Axis 1 copies columns, so there are W lines; otherwise rows, H of them.
    const int32_t count = axis == 1 ? W : H;
    std::vector<int32_t> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    // Without a random source the order stays 0, 1, 2... and the lines appear as a plain sweep.
    if (shuffleRandom && count > 0) {
        shuffleRandom->Randomize();
        for (int pass = 0; pass < 3; ++pass)
            for (int32_t i = 0; i < count; ++i) {
                // Keeps the index inside the list even if a draw comes out equal to count. The
                // swaps only reorder, so each line still occurs exactly once.
                const int32_t j = std::min(shuffleRandom->Draw(count), count - 1);
                std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
            }
    }
    // s counts the lines copied, so the step loop does not advance it.
    RunSteps(
        dest, src, 0, [&](int32_t s) { return s >= count; },
        [&](int32_t& s) {
            for (int32_t line = 0; line <= extraLines; ++line) {
                // Stops in mid-step when the lines run out. With 10 lines and extraLines 2, three
                // steps copy three lines each; the fourth copies the last one and then returns
                // false, which makes RunSteps finish.
                if (s >= count) return false;
                const int32_t p = order[static_cast<size_t>(s)];
                if (axis == 1)
                    Copy(dest, src, p, 0, 1, H);
                else
                    Copy(dest, src, 0, p, W, 1);
                ++s;
            }
            return true;
        });
}

void modTransEffects::EffectComb(Surface& dest, Surface& src, int32_t axis, int32_t step,
                                 int32_t stripWidth, bool firstStrip) {
    if (!EffectIdle()) return;
    const int W = dest.width(), H = dest.height();
    const int32_t w = stripWidth;
    // Each step's strips hold the last step's, and those already show the source: unless
    // someone else drew on either surface meanwhile, copying the new band of each strip
    // gives the same picture, without walking every strip's whole length each step.
    uint64_t destSeen = dest.revision(), srcSeen = src.revision();
    bool drawn = false;
    RunSteps(
        dest, src, step, [&](int32_t s) { return axis == 2 ? s >= W : s >= H; },
        [&](int32_t& s) {
            // A width of zero or less would keep p from ever passing end. Returning true lets s go
            // on growing, so the effect still finishes.
            if (w <= 0) return true;  // no strips to walk
            // True only if the last step's strips are still on the surface, untouched. Any other
            // change of either revision makes this step copy the strips in full.
            const bool grown = drawn && s >= step && dest.revision() == destSeen &&
                               src.revision() == srcSeen;
            // With step 5 and s = 10, from is 5: a strip growing from the top copies rows 5-9, one
            // growing from the bottom copies rows H-10 to H-6.
            const int32_t from = grown ? s - step : 0;  // of the strip's length s
            bool f = firstStrip;
            const int32_t end = axis == 1 ? W : H;
            for (int32_t p = 0; p <= end; p += w) {
                if (axis == 1)
                    Copy(dest, src, p, f ? from : H - s, w, s - from);
                else
                    Copy(dest, src, f ? from : W - s, p, s - from, w);
                f = !f;
            }
            drawn = true;
            // Read after this step's own copies, so that at the next step only drawing by others
            // shows as a difference.
            destSeen = dest.revision();
            srcSeen = src.revision();
            return true;
        });
}

void modTransEffects::EffectCombSlide(Surface& dest, Surface& src, int32_t axis, int32_t step,
                                      int32_t stripWidth, bool firstStrip) {
    if (!EffectIdle()) return;
    const int W = dest.width(), H = dest.height();
    const int32_t w = stripWidth;
    // Unlike in EffectComb, the strips move: a strip entering at the top shows the source's last s
    // rows, one entering at the bottom its first s rows. Each pixel of a strip changes its source
    // position from step to step, so the whole strip is copied again.
    RunSteps(
        dest, src, step, [&](int32_t s) { return axis == 2 ? s >= W : s >= H; },
        [&](int32_t& s) {
            if (w <= 0) return true;
            bool f = firstStrip;
            const int32_t end = axis == 1 ? W : H;
            for (int32_t p = 0; p <= end; p += w) {
                if (axis == 1) {
                    if (f)
                        dest.BitBlt(p, 0, w, s, src, p, H - s, SRCCOPY);
                    else
                        dest.BitBlt(p, H - s, w, s, src, p, 0, SRCCOPY);
                } else {
                    if (f)
                        dest.BitBlt(0, p, s, w, src, W - s, p, SRCCOPY);
                    else
                        dest.BitBlt(W - s, p, s, w, src, 0, p, SRCCOPY);
                }
                f = !f;
            }
            return true;
        });
}

void modTransEffects::EffectBlinds(Surface& dest, Surface& src, int32_t direction, int32_t step,
                                   int32_t slatWidth) {
    if (!EffectIdle()) return;
    const int W = dest.width(), H = dest.height();
    const int32_t b = slatWidth;
    // Ends once a slat is filled. A slatWidth of zero or less ends it on the first test, before a
    // loop could advance by b without end.
    RunSteps(
        dest, src, step, [&](int32_t s) { return s >= b; },
        [&](int32_t& s) {
            // Directions 4 and 1 fill each slat from its left or top edge, the others from the
            // opposite edge. For slats of 20 and s = 3, the slat at 20 gets columns 20-22 with
            // direction 4 and 37-39 with direction 8.
            if (direction >= 4) {
                for (int32_t p = 0; p <= W; p += b)
                    Copy(dest, src, direction == 4 ? p : p + b - s, 0, s, H);
            } else {
                for (int32_t p = 0; p <= H; p += b)
                    Copy(dest, src, 0, direction == 1 ? p : p + b - s, W, s);
            }
            return true;
        });
}

void modTransEffects::EffectMask(Surface& dest, Surface& src, int16_t shape, int32_t elements) {
    if (!EffectIdle()) return;
    const int W = dest.width(), H = dest.height();

    // M: the mask, grown in white and then holding the new picture where it is white.
    // T: the inverted mask. Memory surfaces start black; the lines make sure of it.
    auto mask = std::make_unique<Surface>(W + 2, H + 2);
    mask->SelectBlackPen();
    for (int x = -1; x <= W; ++x) {
        mask->MoveToEx(x, -1);
        mask->LineTo(x, H);
    }
    auto inverse = std::make_unique<Surface>(W + 2, H + 2);
    mask->SelectWhitePen();

    // An unknown shape keeps the limit 0 and ends on the first test, with the full copy alone. W =
    // 0 does the same for the diagonals, so their division by W is never reached.
    int32_t limit = 0;
    switch (shape) {
        case MaskSweep: limit = 2 * (W + H); break;
        // Half the diagonal, the radius at which a circle reaches the corners: 50 for a surface of
        // 60 by 80.
        case MaskCircle: limit = RoundHalfEven(std::hypot(W / 2.0, H / 2.0)); break;
        case MaskCornerFan: limit = W + H; break;
        case MaskDiagonal:
        case MaskAntiDiagonal: limit = W; break;
        default: break;
    }
    const int cx = RoundHalfEven(W / 2.0);
    const int cy = RoundHalfEven(H / 2.0);
    int32_t n = 0;
    SweepPhase phase = SweepPhase::Top;

    auto line = [&](int x0, int y0, int x1, int y1) {
        mask->MoveToEx(x0, y0);
        mask->LineTo(x1, y1);
    };
    // Draws one element into the mask. White is only ever added, so the revealed part grows and
    // never shrinks. s matters to the circle alone; the other shapes keep their place in n and
    // phase.
    auto element = [&](int32_t& s) {
        switch (shape) {
            case MaskSweep:
                // A ray from the centre whose end runs round the border: along the top to the
                // right, down, along the bottom to the left, then up. When n passes a side's
                // length it is reset and the next side begins at 1, after the increment below.
                mask->MoveToEx(cx, cy);
                switch (phase) {
                    case SweepPhase::Top:
                        mask->LineTo(n, -1);
                        if (n > W) {
                            n = 0;
                            phase = SweepPhase::Right;
                        }
                        break;
                    case SweepPhase::Right:
                        mask->LineTo(W, n);
                        if (n > H) {
                            n = 0;
                            phase = SweepPhase::Bottom;
                        }
                        break;
                    case SweepPhase::Bottom:
                        mask->LineTo(W - n, H);
                        if (n > W) {
                            n = 0;
                            phase = SweepPhase::Left;
                        }
                        break;
                    case SweepPhase::Left:
                        mask->LineTo(-1, H - n);
                        if (n > H) {
                            n = 0;
                            phase = SweepPhase::Finished;
                        }
                        break;
                    case SweepPhase::Finished: break;
                }
                ++n;
                break;
            case MaskCircle:
                mask->Ellipse(RoundHalfEven(W / 2.0 - s), RoundHalfEven(H / 2.0 - s),
                              RoundHalfEven(W / 2.0 + s), RoundHalfEven(H / 2.0 + s));
                ++s;
                break;
            case MaskCornerFan:
                // Rays from the top left corner, their ends moving along the bottom edge to the
                // right and then up the right edge. The side changes before the line is drawn, so
                // the first ray after a change ends at the corner just passed or the start.
                mask->MoveToEx(0, 0);
                if (phase == SweepPhase::Top) {
                    if (n > W) {
                        n = 0;
                        phase = SweepPhase::Right;
                    }
                    mask->LineTo(n, H);
                } else if (phase == SweepPhase::Right) {
                    if (n > H) {
                        n = 0;
                        phase = SweepPhase::Finished;
                    }
                    mask->LineTo(W, H - n);
                }
                ++n;
                break;
            case MaskDiagonal:
                if (phase == SweepPhase::Top) {
                    ++n;
                    if (n == W) phase = SweepPhase::Finished;
                    // Two triangles grow, one from the top and one from the bottom. For W = 100, H
                    // = 50 and n = 40, y is 21: column 40 is drawn from 0 to 21 and column 60 from
                    // 50 up to 29.
                    const int y = RoundHalfEven(static_cast<double>(n) / W * H + 1);
                    line(n, 0, n, y);
                    line(W - n, H, W - n, H - y);
                }
                break;
            case MaskAntiDiagonal:
                if (phase == SweepPhase::Top) {
                    // The element at n = W is still drawn after the phase is set. The lines start
                    // on the diagonal from top right to bottom left and move away from it towards
                    // the two other corners.
                    if (n == limit) phase = SweepPhase::Finished;
                    const int y = RoundHalfEven(static_cast<double>(n) / W * H);
                    line(W - n, -1, -1, H - y);
                    line(W, y, n, H);
                    ++n;
                }
                break;
            default: break;
        }
    };

    // Released in this order whether the transition finishes or is cancelled.
    auto release = [&] {
        mask.reset();
        inverse.reset();
    };
    // A step's four copies leave every pixel where the mask did not change as it was: M
    // already holds M & S there, and D = (D & ~M) | (M & S) is D again. So they run only
    // over what the elements drew, unless someone else drew on D or S meanwhile. (The
    // first step runs over everything: the lines above marked the whole mask.)
    uint64_t destSeen = dest.revision(), srcSeen = src.revision();
    const QRect inside(0, 0, W, H);
    auto compose = [&](const QRect& r) {
        // The mask's lines reach from -1 to W and H, past the pictures' edges, so the area to
        // compose is cut to the destination.
        const QRect c = r & inside;
        if (c.isEmpty()) return;
        Surface::MaskStep(dest, *mask, *inverse, src, c);
    };
    // s counts steps while each step draws several elements, so phase can end the effect well
    // before limit. A sweep of 100 by 50 takes 102 + 51 + 101 + 51 = 305 rays, done in 11 steps of
    // 30, against a limit of 300.
    RunSteps(
        dest, src, 1, [&](int32_t s) { return s >= limit || phase == SweepPhase::Finished; },
        [&](int32_t& s) {
            // Offsets the 1 that RunSteps adds, because the circle's elements advance s
            // themselves. With 5 elements the first step uses radii -1 to 3 and leaves s at 5; the
            // second uses 4 to 8, so no radius is skipped.
            if (shape == MaskCircle) --s;
            for (int32_t e = 0; e < elements; ++e) element(s);
            // Taken before composing, while it still holds just what the elements drew.
            const ChangedArea drawn = mask->TakeChanged();
            if (dest.revision() != destSeen || src.revision() != srcSeen) {
                compose(inside);
            } else {
                for (int i = 0; i < drawn.count(); ++i) compose(drawn[i]);
            }
            mask->TakeChanged();  // the composing's own
            destSeen = dest.revision();
            srcSeen = src.revision();
            return true;
        },
        release);
}

int32_t RandomWipeDirection(RandomSource& random) {
    static constexpr int32_t kDirections[] = {1, 2, 4, 8};
    random.Randomize();
    // The draw is capped at 3, the last index of the table.
    return kDirections[std::min(random.Draw(4), 3)];
}

int32_t RandomAxis(RandomSource& random) {
    random.Randomize();
    // Gives 1 or 2, the two axis values the effects know.
    return std::min(random.Draw(2), 1) + 1;
}

int32_t ChooseTransition(RandomSource& random) {
    random.Randomize();
    return std::min(random.Draw(12), 11);
}

void RunTransition(modTransEffects& fx, int32_t k, RandomSource& random, Surface& dest,
                   Surface& src) {
    using M = modTransEffects;
    switch (k) {
        case 0: fx.EffectWipe(dest, src, RandomWipeDirection(random), 5); break;
        case 1: fx.EffectSplitIn(dest, src, RandomAxis(random), 4); break;
        case 2: fx.EffectSplitOut(dest, src, RandomAxis(random), 4); break;
        case 3: {
            // Owners that gave no shuffle source get the lines shuffled with this one.
            RandomSource* const own = fx.shuffleRandom;
            // Lent for this one call and put back afterwards, so the owner's setting does not
            // change.
            if (!own) fx.shuffleRandom = &random;
            fx.EffectRandomLines(dest, src, RandomAxis(random), 2);
            fx.shuffleRandom = own;
            break;
        }
        case 4: fx.EffectComb(dest, src, RandomAxis(random), 5, 1, true); break;
        case 5: fx.EffectCombSlide(dest, src, RandomAxis(random), 5, 1, true); break;
        case 6:
            // Slower than the 1 set by ShowWithTransition, as blinds need only 20 steps of one
            // pixel. The value stays in fx after the call.
            fx.StepDelay = 50;
            fx.EffectBlinds(dest, src, RandomWipeDirection(random), 1, 20);
            break;
        case 7: fx.EffectMask(dest, src, M::MaskSweep, 30); break;
        case 8: fx.EffectMask(dest, src, M::MaskCircle, 5); break;
        case 9: fx.EffectMask(dest, src, M::MaskCornerFan, 25); break;
        case 10: fx.EffectMask(dest, src, M::MaskDiagonal, 10); break;
        case 11: fx.EffectMask(dest, src, M::MaskAntiDiagonal, 10); break;
        default: break;
    }
}

void ShowWithTransition(modTransEffects& effects, RandomSource& random, Surface& dest,
                        Surface& src) {
    const int32_t k = ChooseTransition(random);
    // Set anew for each transition, since blinds leave 50 behind; it must come before
    // RunTransition, which may raise it again.
    effects.StepDelay = 1;
    RunTransition(effects, k, random, dest, src);
}

}  // namespace ws
