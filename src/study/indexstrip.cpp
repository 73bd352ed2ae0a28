#include "study/indexstrip.h"

namespace ws {

void IndexStrip::Update(int wordCount, int index) {
    count_ = wordCount < 0 ? 0 : wordCount;
    index_ = index;
    first_ = index > 0 ? index / kSlots * kSlots : 0;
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
