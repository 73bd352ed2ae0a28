// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The twelve picture transitions and the little state they share.
//
// Each transition draws the source onto the destination step by step on the UI thread.
// Between passes it lets pending window events run (and waits for the next event or the
// next due step), so handlers may re-enter; clearing EffectRunning ends the running
// transition at its next pass without its final copy. W x H is the destination's size.

#include <cstdint>
#include <functional>

namespace ws {

class EventPump;
class RandomSource;
class Surface;
class TickClock;

class modTransEffects {
public:
    modTransEffects(TickClock& clock, EventPump& pump);
    modTransEffects(TickClock& clock, EventPump& pump, RandomSource& shuffle);

    bool EffectRunning = false;
    int32_t StepDelay = 1;     // ms between steps, at least
    int32_t LastStepTick = 0;  // tick of the last step of any transition
    bool EffectIdle() const { return !EffectRunning; }

    enum MaskShape : int16_t {
        MaskSweep = 1,
        MaskCircle = 2,
        MaskCornerFan = 3,
        MaskDiagonal = 4,
        MaskAntiDiagonal = 5
    };

    void EffectWipe(Surface& dest, Surface& src, int32_t direction, int32_t step);
    void EffectSplitIn(Surface& dest, Surface& src, int32_t axis, int32_t step);
    void EffectSplitOut(Surface& dest, Surface& src, int32_t axis, int32_t step);
    void EffectRandomLines(Surface& dest, Surface& src, int32_t axis, int32_t extraLines);
    void EffectComb(Surface& dest, Surface& src, int32_t axis, int32_t step, int32_t stripWidth,
                    bool firstStrip);
    void EffectCombSlide(Surface& dest, Surface& src, int32_t axis, int32_t step,
                         int32_t stripWidth, bool firstStrip);
    void EffectBlinds(Surface& dest, Surface& src, int32_t direction, int32_t step,
                      int32_t slatWidth);
    void EffectMask(Surface& dest, Surface& src, int16_t shape, int32_t elements);

    // EffectRandomLines' shuffle (reseeded before it); without one the lines come in order.
    RandomSource* shuffleRandom = nullptr;

private:
    void EffectSplit(Surface& dest, Surface& src, int32_t axis, int32_t step, bool fromEdges);
    // The common step loop. `drawStep` returns false when the effect ended in the middle
    // of its step; `release` runs when the loop ends, before the final copy.
    void RunSteps(Surface& dest, Surface& src, int32_t advance,
                  const std::function<bool(int32_t s)>& endTest,
                  const std::function<bool(int32_t& s)>& drawStep,
                  const std::function<void()>& release = {});
    bool StepDue();

    TickClock& clock_;
    EventPump& pump_;
};

// The reader's choice of one transition at random and its random arguments. Each reseeds
// `random` before its draw.
int32_t RandomWipeDirection(RandomSource& random);  // 1, 2, 4 or 8
int32_t RandomAxis(RandomSource& random);           // 1 or 2
int32_t ChooseTransition(RandomSource& random);     // k = 0..11, all equally likely
// Runs transition k with the reader's arguments (the blinds with StepDelay 50). The lines
// are shuffled with `random` when `effects` has no shuffle source of its own.
void RunTransition(modTransEffects& effects, int32_t k, RandomSource& random, Surface& dest,
                   Surface& src);
// StepDelay = 1, then one transition chosen at random; returns when it has ended.
void ShowWithTransition(modTransEffects& effects, RandomSource& random, Surface& dest,
                        Surface& src);

}  // namespace ws
