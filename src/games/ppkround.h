// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One round of the word-arrange game, without a screen: which word is played (an
// unfamiliar one, drawn), its hints, the familiarity marks a solved word earns, the question
// once every word is familiar, the clock's count of 8 s per letter in 100 ms ticks, and a
// solved word's answer as the progress store keeps it. WordPPK shows this state; PpkBoard
// holds the tiles.

#include "progress/answer.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace ws {

class ModuleDB2;
class Prompter;
class RandomSource;

class PpkRound {
public:
    static constexpr int kTicksPerLetter = 80;
    static constexpr int kTickMs = 100;

    PpkRound(ModuleDB2& db, RandomSource& random, Prompter& prompter);

    // A new round over the unit's game words, every mark cleared. `key`: where the answers
    // belong; its word count is the game words'.
    void Start(RoundKey key = {});
    const RoundKey& Key() const { return key_; }
    bool HasWords() const;
    // An unfamiliar word's index, drawn; -1 when none is left.
    int16_t PickWord();
    // Makes the drawn word the one played (no hint taken yet); false when none was left.
    bool NextWord();
    // The word laid out on the board (the played word, or one the board was given).
    void SetWord(const QString& english) { word_ = english; }
    // No word at all: nothing is played.
    void Clear();

    const QString& Word() const { return word_; }
    const QString& Chinese() const { return chinese_; }
    int16_t WordIndex() const { return index_; }
    int16_t TipCount() const { return tipCount_; }
    void HintTaken() { ++tipCount_; }

    // The played word's answer as it stands now it is solved (before Solved() marks it),
    // without its time; none when no word of the list is played.
    std::optional<Answer> SolvedAnswer() const;

    enum class AfterSolve { NextWord, Over };
    // The word was solved: marked familiar when no hint was taken. Once every word is
    // familiar the child is asked whether to start again; No ends play (the board stays,
    // inert).
    AfterSolve Solved();
    bool Over() const { return over_; }

    void StartClock(int letters) { ticksLeft_ = letters * kTicksPerLetter; }
    void StopClockAtZero() { ticksLeft_ = 0; }
    int TicksLeft() const { return ticksLeft_; }
    // One tick: false when the time had already run out.
    bool CountDown();

private:
    ModuleDB2& db_;
    RandomSource& random_;
    Prompter& prompter_;
    RoundKey key_;

    QString word_;
    QString chinese_;
    int16_t index_ = -1;
    int16_t tipCount_ = 0;
    bool over_ = false;
    int ticksLeft_ = 0;
};

}  // namespace ws
