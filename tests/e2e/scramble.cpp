// SPDX-License-Identifier: GPL-3.0-or-later
// Scrambles (or, run again, unscrambles) content files in place the way the program stores
// them, so a check can put a file into a pack by hand. Usage: e2e_scramble FILE...
#include "store/mdu_mycrypto.h"

#include <QString>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    for (int i = 1; i < argc; ++i) ws::mdu_MyCrypto::ScrambleFile(QString::fromLocal8Bit(argv[i]));
    return 0;
}
