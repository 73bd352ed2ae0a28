// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the values the program draws after any reseed when WORDSTUDY_TEST_SEED fixes the
// seed, so the real-window walk knows in advance where the tiles will lie.
// Usage: e2e_randoms SEED COUNT
#include "platform/qtservices.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    ws::ClockRandom random(std::strtoull(argv[1], nullptr, 10));
    random.Randomize();
    for (int i = 0, n = std::atoi(argv[2]); i < n; ++i) std::printf("%.17g\n", random.Rnd());
    return 0;
}
