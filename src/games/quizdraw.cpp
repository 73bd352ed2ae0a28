// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/quizdraw.h"

#include "platform/services.h"

#include <algorithm>

namespace ws {

namespace {
// A fair source leaves this bound with a chance below 1e-120; a broken one must not hang
// the window.
constexpr int kMaxRejections = 1000;
}  // namespace

// Picks the word to ask, draws the choices offered with it and judges a choice, all by index into
// the word list. Picking and drawing both try random draws a limited number of times and then scan
// from the start, so they end even with a poor random source. PickUnfamiliar makes as many draws
// as there are words, and its scan makes -1 mean that no unfamiliar word exists.
int16_t QuizDraw::PickUnfamiliar(const std::vector<WordRecord>& words) {
    const int n = static_cast<int>(words.size());
    random_.Randomize();
    for (int tries = 0; tries < n; ++tries) {
        const int k = random_.Draw(n);
        if (k < n && !words[k].Familiar) return static_cast<int16_t>(k);
    }
    for (int k = 0; k < n; ++k)
        if (!words[k].Familiar) return static_cast<int16_t>(k);
    return -1;
}

QuizDraw::Places QuizDraw::DrawChoices(const std::vector<WordRecord>& words, int16_t testIndex) {
    Places places;
    places.fill(kEmpty);
    const int n = static_cast<int>(words.size());
    if (testIndex < 0 || testIndex >= n) return places;

    // A word without a meaning is never offered: a blank choice would read as the answer.
    auto blank = [&](int b) { return words[static_cast<size_t>(b)].Chinese.trimmed().isEmpty(); };
    int others = 0;
    for (int b = 0; b < n; ++b) others += b != testIndex && !blank(b);
    // The asked word always takes one place. With one other usable word, used is 2 and the
    // remaining places stay kEmpty.
    const int used = std::min(others + 1, kPlaces);
    auto taken = [&](int b) {
        return b == testIndex || blank(b) || std::find(places.begin(), places.end(), b) != places.end();
    };

    random_.Randomize();
    // The answer is placed first, at random among the used places; the loop then fills the gaps
    // around it.
    places[std::min(random_.Draw(used), used - 1)] = testIndex;
    for (int i = 0; i < used; ++i) {
        if (places[i] != kEmpty) continue;
        int b = random_.Draw(n);
        for (int rejected = 0; (b >= n || taken(b)) && rejected < kMaxRejections; ++rejected)
            b = random_.Draw(n);
        if (b >= n || taken(b)) {
            b = 0;
            while (taken(b)) ++b;  // used <= others + 1 leaves one free
        }
        places[i] = static_cast<int16_t>(b);
    }
    return places;
}

// Accepts another entry with the same meaning or spelling as the asked one, since the child cannot
// tell them apart.
bool QuizDraw::Answers(const std::vector<WordRecord>& words, int16_t choice, int16_t asked) {
    const int n = static_cast<int>(words.size());
    if (choice < 0 || asked < 0 || choice >= n || asked >= n) return false;
    if (choice == asked) return true;
    const WordRecord& c = words[static_cast<size_t>(choice)];
    const WordRecord& a = words[static_cast<size_t>(asked)];
    auto same = [](const QString& x, const QString& y) {
        const QString l = x.trimmed(), r = y.trimmed();
        // Two blank texts do not match, or words without a meaning would answer each other.
        return !l.isEmpty() && l.compare(r, Qt::CaseInsensitive) == 0;
    };
    return same(c.Chinese, a.Chinese) || same(c.English, a.English);
}

}  // namespace ws
