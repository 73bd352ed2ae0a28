#pragma once
// The twelve picture transitions and the little state they share.

#include <cstdint>

namespace ws {

class EventPump;
class RandomSource;
class Surface;
class TickClock;

class modTransEffects {
public:
    modTransEffects(TickClock& clock, EventPump& pump);

    bool EffectRunning = false;
    int32_t StepDelay = 1;
    int32_t LastStepTick = 0;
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

    RandomSource* shuffleRandom = nullptr;  // EffectRandomLines' shuffle; set by the owner

private:
    TickClock& clock_;
    EventPump& pump_;
};

// The reader's choice of one transition at random (k = 0..11) and its random arguments.
int32_t RandomWipeDirection(RandomSource& random);
int32_t RandomAxis(RandomSource& random);
void ShowWithTransition(modTransEffects& effects, RandomSource& random, Surface& dest,
                        Surface& src);

}  // namespace ws
