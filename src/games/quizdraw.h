// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The quiz's questions as plain logic: which word to ask, and where its meaning and the
// other meanings stand among the four choices. Works on any word list (the game's words,
// the unit's words).

#include "store/moduledb2.h"

#include <array>
#include <cstdint>
#include <vector>

namespace ws {

class RandomSource;

class QuizDraw {
public:
    static constexpr int kPlaces = 4;
    static constexpr int16_t kEmpty = -1;
    using Places = std::array<int16_t, kPlaces>;

    explicit QuizDraw(RandomSource& random) : random_(random) {}

    // A random index of a word not marked Familiar: up to N draws with replacement, then
    // the lowest such index; -1 when every word is marked or the list is empty.
    int16_t PickUnfamiliar(const std::vector<WordRecord>& words);

    // The meaning of words[testIndex] at a random place, every place equally likely, and
    // distinct other words in the other places (familiar ones included, none without a
    // meaning). A list of fewer than four such words fills its first N places only; the rest
    // hold kEmpty. An index
    // outside the list gives all places kEmpty.
    Places DrawChoices(const std::vector<WordRecord>& words, int16_t testIndex);

    // Whether the choice words[choice] answers the question about words[asked]: the child
    // sees only the meaning, so another word of the same meaning ("hi" and "hello", both
    // 你好) counts as that meaning, and so does another meaning of the same English.
    static bool Answers(const std::vector<WordRecord>& words, int16_t choice, int16_t asked);

private:
    RandomSource& random_;
};

}  // namespace ws
