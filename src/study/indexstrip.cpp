// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/indexstrip.h"

namespace ws {

void IndexStrip::Update(int wordCount, int index) {
    count_ = wordCount < 0 ? 0 : wordCount;
    index_ = index;
    // Integer division rounds down to the page's start: index 20 gives 20 / 16 * 16 = 16, so the
    // slots show 17 to 32.
    first_ = index > 0 ? index / kSlots * kSlots : 0;
}

double IndexStrip::FittingPointSize(int number, double designPoints) {
    int digits = 1;
    for (int n = number < 0 ? -number : number; n >= 10; n /= 10) ++digits;
    // Three digits at 12 points give 12 * 2 / 3 = 8.
    return digits <= kDigitsAtFullSize ? designPoints : designPoints * kDigitsAtFullSize / digits;
}

IndexStrip::Slot IndexStrip::SlotAt(int slot) const {
    const int word = WordAt(slot);
    Slot s;
    s.visible = word < count_;
    s.number = word + 1;
    s.current = word == index_;
    return s;
}

}  // namespace ws
