// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/ppkboard.h"

#include "platform/roundhalfeven.h"
#include "platform/services.h"
#include "store/trimspaces.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ws {

// Scatters a word's letters as tiles, moves the carried one and judges the result. Layout fills
// tiles_ and target_ together, so both leave out the same blanks: "ice cream" gives eight tiles
// and the target "icecream". The public fields Carrying, CarriedTile and the grab point steer the
// moves, which change a tile's place but never its position in tiles_. IsComplete judges the
// places alone, while IsCorrectWord reads the captions from left to right and compares them with
// target_.
void PpkBoard::Layout(const QString& word, float panelWidth, float panelHeight,
                      RandomSource& random) {
    tiles_.clear();
    target_.clear();
    const int w = RoundHalfEven(kTemplateWidth);
    const int h = RoundHalfEven(kTemplateHeight);
    random.Randomize();
    for (const QChar c : word) {
        // An inner blank gets no tile: a tile would show nothing. Any blank, also the
        // non-breaking and ideographic ones a spreadsheet or an input method puts there.
        if (c.isSpace()) continue;
        Tile t;
        t.caption = QString(c);
        // Keeps a margin of one tile: on a panel 7500 wide, a draw of 0.5 gives floor(0.5 * 5475)
        // + 675 = 3412.
        t.left = static_cast<float>(std::floor(random.Rnd() * (panelWidth - 3.0 * w)) + w);
        t.top = static_cast<float>(std::floor(random.Rnd() * (panelHeight - 3.0 * h)) + h);
        tiles_.push_back(t);
        target_ += c;
    }
}

void PpkBoard::Clear() {
    tiles_.clear();
    target_.clear();
    Carrying = false;
    CarriedTile = -1;
}

PpkBoard::Tile* PpkBoard::Carried() {
    // Tile numbers start at 1, so tile 1 is tiles_[0]. The pointer goes stale once Layout or Clear
    // changes the vector.
    return HasTile(CarriedTile) ? &tiles_[static_cast<size_t>(CarriedTile - 1)] : nullptr;
}

void PpkBoard::MoveCarried(float x, float y, float panelWidth, float panelHeight) {
    Tile* t = Carried();
    if (!Carrying || !t) return;
    int32_t newTop = RoundHalfEven(static_cast<double>(t->top) + y - GrabY);
    // The point is relative to the tile, so its distance from the grab point is the shift: left
    // 1000, grabbed at 200, pointer at 260 gives 1060.
    int32_t newLeft = RoundHalfEven(static_cast<double>(t->left) + x - GrabX);
    newTop = std::max(newTop, 0);
    newLeft = std::max(newLeft, 0);
    // On a panel 6000 wide, a left of 5600 would end at 6275 and is pulled back to 5325.
    if (newLeft + t->width > panelWidth) newLeft = RoundHalfEven(panelWidth - t->width);
    if (newTop + t->height > panelHeight) newTop = RoundHalfEven(panelHeight - t->height);
    t->left = static_cast<float>(newLeft);
    t->top = static_cast<float>(newTop);
}

int16_t PpkBoard::Neighbour(int16_t from, int step) const {
    if (tiles_.empty()) return 0;
    std::vector<int16_t> order(tiles_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int16_t>(i + 1);
    // The stable sort keeps tiles with equal left in number order, the same order in which
    // IsCorrectWord reads them.
    std::stable_sort(order.begin(), order.end(), [this](int16_t a, int16_t b) {
        return TileAt(a).left < TileAt(b).left;
    });
    const auto at = std::find(order.begin(), order.end(), from);
    if (at == order.end()) return step > 0 ? order.front() : order.back();
    const auto n = static_cast<std::ptrdiff_t>(order.size());
    // Adding n keeps the remainder from going negative: with three tiles, a step of -1 from
    // position 0 gives (0 - 1 + 3) % 3 = 2, the last tile.
    const std::ptrdiff_t next = ((at - order.begin()) + (step > 0 ? 1 : -1) + n) % n;
    return order[static_cast<size_t>(next)];
}

void PpkBoard::Nudge(int columns, int rows, float panelWidth, float panelHeight) {
    const Tile* t = Carried();
    if (!t) return;
    // Passing the grab point plus the offset makes MoveCarried's subtraction leave just the
    // offset: 168.75 twips a column, 270 a row. MoveCarried does nothing unless Carrying is set.
    MoveCarried(GrabX + columns * t->width / 4, GrabY + rows * t->height / 4, panelWidth,
                panelHeight);
}

void PpkBoard::FollowPointer(float x, float y) {
    Tile* t = Carried();
    if (!t) return;
    // This point is relative to the panel, so the tile's old place is not added as in MoveCarried.
    t->top = y - GrabY;
    t->left = x - GrabX;
}

bool PpkBoard::IsComplete() const {
    const int n = TileCount();
    if (n == 0) return false;
    int32_t minLeft = std::numeric_limits<int32_t>::max(), maxLeft = std::numeric_limits<int32_t>::min();
    int32_t minTop = minLeft, maxTop = maxLeft;
    for (const Tile& t : tiles_) {
        minLeft = std::min(minLeft, RoundHalfEven(t.left));
        maxLeft = std::max(maxLeft, RoundHalfEven(t.left));
        minTop = std::min(minTop, RoundHalfEven(t.top));
        maxTop = std::max(maxTop, RoundHalfEven(t.top));
    }
    // In double: with 1.3 as a float, two gaps of 675 would allow only 1754.99...
    if (maxLeft - minLeft > (n - 1) * static_cast<double>(kTemplateWidth) * 1.3) return false;
    // Tops may differ by up to 1080 / 3 = 360 twips and still count as one row.
    if (maxTop - minTop > static_cast<double>(kTemplateHeight) / 3) return false;
    // Two tiles less than a quarter width (168.75) apart lie on top of each other, so the row is
    // refused.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (i != j && std::fabs(static_cast<double>(tiles_[i].left) - tiles_[j].left) <
                              static_cast<double>(tiles_[i].width) / 4)
                return false;
    return true;
}

bool PpkBoard::IsCorrectWord(float panelWidth) const {
    const size_t n = tiles_.size();
    std::vector<bool> taken(n, false);
    QString text;
    for (size_t k = 0; k < n; ++k) {
        // Strictly smaller, so of two equal Lefts the lower index is read first.
        float best = static_cast<float>(RoundHalfEven(panelWidth));
        size_t pick = n;
        for (size_t i = 0; i < n; ++i)
            if (!taken[i] && tiles_[i].left < best) {
                best = tiles_[i].left;
                pick = i;
            }
        // FollowPointer can leave a tile out there; such tiles are read last, in index order.
        if (pick == n)  // only tiles at or beyond the right edge are left
            pick = static_cast<size_t>(std::find(taken.begin(), taken.end(), false) - taken.begin());
        taken[pick] = true;
        text += TrimSpaces(tiles_[pick].caption);
    }
    // Text is compared, not tile identity, so the two o tiles of "book" may be swapped.
    return TrimSpaces(text) == TrimSpaces(target_);
}

}  // namespace ws
