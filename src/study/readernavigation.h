// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reader's way through a unit, without a screen: the current section, which word comes
// next (in order, drawn at random, or at a section's end the offer of the next section), and
// the state that keeps re-entrant loads honest (a load started inside another one's
// transition, a transition running, speech held back until the window is on screen).
// ReadWord shows what this decides.

#include <QString>

#include <cstdint>
#include <optional>

namespace ws {

class Autoplay;
class ModuleDB2;
class Prompter;
class RandomSource;

class ReaderNavigation {
public:
    ReaderNavigation(ModuleDB2& db, RandomSource& random, Prompter& prompter, Autoplay& autoplay);

    // 0-based; the section number is SectionIndex() + 1.
    int16_t SectionIndex() const { return section_; }
    // Back to the first section, as a new showing of the reader starts (the store has
    // selected it already).
    void Reset() { section_ = 0; }
    void EnterSection(int16_t index);

    bool HasWords() const;
    bool HasWord() const;  // the current index names a word of the section

    enum class Step { Stay, Word, Section };
    // Forward: a random draw, the next word, or past the last one the prompt that offers
    // the next section (the third wraps to the first); Stay when there is nowhere to go or
    // the offer was declined, Section when the section changed (to its first word).
    Step Next(bool random);
    // Backward: a random draw, the previous word, or from the first to the last. False in an
    // empty section.
    bool Previous(bool random);

    // Each load of a word gets a number; a load nested in its transition makes it stale.
    uint64_t BeginLoad() { return ++loads_; }
    bool IsLatest(uint64_t load) const { return loads_ == load; }
    // Every load still running is stale from now on.
    void AbandonLoads() { ++loads_; }

    bool TransitionBusy() const { return transitionBusy_; }
    void SetTransitionBusy(bool busy) { transitionBusy_ = busy; }

    // Speech before the window is on screen waits for its first paint.
    bool SeenOnScreen() const { return seenOnScreen_; }
    // The first paint: true when a held word is now due.
    bool MarkSeenOnScreen();
    void HoldSpeech(const QString& english);
    void DropHeldSpeech() { heldWord_.reset(); }
    // The held word, once.
    std::optional<QString> TakeHeldSpeech();

private:
    int16_t DrawWordIndex();

    ModuleDB2& db_;
    RandomSource& random_;
    Prompter& prompter_;
    Autoplay& autoplay_;

    int16_t section_ = 0;
    uint64_t loads_ = 0;
    bool transitionBusy_ = false;
    bool seenOnScreen_ = false;
    std::optional<QString> heldWord_;
};

}  // namespace ws
