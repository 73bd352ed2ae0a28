// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/plaindatabase.h"

#include "store/mdu_mycrypto.h"

namespace ws {

PlainDatabase::PlainDatabase(mdu_MyCrypto& crypto, const QString& scrambledPath,
                             QString plainPath)
    : crypto_(crypto), plainPath_(std::move(plainPath)) {
    crypto_.DatabaseToPlain(scrambledPath);
}

PlainDatabase::~PlainDatabase() {
    if (!open_) return;
    try {
        crypto_.DatabaseToScrambled(plainPath_);
    } catch (...) {
        // Already unwinding with the first error; the shell's clean-up retries.
    }
}

void PlainDatabase::Scramble() {
    open_ = false;
    crypto_.DatabaseToScrambled(plainPath_);
}

}  // namespace ws
