// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reader's strip of 16 numbered slots under the picture. A section of more than 16
// words shows the page of 16 numbers that holds the current word (17 to 32 on the second
// page, and so on), so every word can be reached from the strip.

namespace ws {

class IndexStrip {
public:
    static constexpr int kSlots = 16;

    // The slot is as wide as two digits of the strip's font: a number of three or more
    // digits (a section of more than 99 words) is shown whole in a smaller font.
    static constexpr int kDigitsAtFullSize = 2;

    struct Slot {
        bool visible = false;
        int number = 0;        // the word's 1-based number in its section
        bool current = false;  // the word on show: white among green
        // The font size that fits the number in the slot, for a strip of `designPoints`.
        double PointSize(double designPoints) const { return FittingPointSize(number, designPoints); }
    };

    // `designPoints` for one or two digits, in proportion smaller for more.
    static double FittingPointSize(int number, double designPoints);

    // Chooses the page holding `index` in a section of `wordCount` words.
    void Update(int wordCount, int index);
    // Shows the first page again without waiting for the next Update.
    void Reset() { first_ = 0; }

    int WordAt(int slot) const { return first_ + slot; }
    Slot SlotAt(int slot) const;

private:
    int count_ = 0;
    int index_ = 0;
    int first_ = 0;
};

}  // namespace ws
