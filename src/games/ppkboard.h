// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The arrange game's board without widgets: the letter tiles with their places in twips,
// the tile being carried, and the two checks of a put-down (one row, left-to-right order).
// Places stay single-precision twips here; widgets only show them rounded to pixels, so
// the thresholds hold exactly whatever the screen's rounding.

#include <QString>

#include <cstdint>
#include <vector>

namespace ws {

class RandomSource;

class PpkBoard {
public:
    // The hidden template tile every tile is copied from.
    static constexpr float kTemplateLeft = 480;
    static constexpr float kTemplateTop = 1080;
    static constexpr float kTemplateWidth = 675;
    static constexpr float kTemplateHeight = 1080;

    struct Tile {
        QString caption;
        float left = 0, top = 0;
        float width = kTemplateWidth, height = kTemplateHeight;
    };

    // One tile per character of `word` (trimmed by the caller), blanks of every kind left
    // out, a hyphen or apostrophe a tile like a letter, each at
    // Left = floor(rnd * (W - 3w)) + w, then Top = floor(rnd * (H - 3h)) + h, after a reseed.
    void Layout(const QString& word, float panelWidth, float panelHeight, RandomSource& random);
    void Clear();

    int16_t TileCount() const { return static_cast<int16_t>(tiles_.size()); }
    // Tiles are numbered from 1, as the control array has the template at 0.
    const Tile& TileAt(int16_t index) const { return tiles_.at(static_cast<size_t>(index - 1)); }
    bool HasTile(int16_t index) const { return index >= 1 && index <= TileCount(); }

    // Follows the pointer over the carried tile itself (x, y relative to that tile): rounded,
    // kept inside the panel.
    void MoveCarried(float x, float y, float panelWidth, float panelHeight);
    // Follows the pointer over free panel area (X, Y relative to the panel): neither rounded
    // nor kept inside.
    void FollowPointer(float x, float y);

    // The keyboard's way: the tile after (`step` 1) or before (-1) `from` as the eye reads the
    // board, left to right (the first or last one from none, 0), and the carried tile moved by
    // a step of a quarter tile, kept inside the panel.
    int16_t Neighbour(int16_t from, int step) const;
    void Nudge(int columns, int rows, float panelWidth, float panelHeight);

    bool IsComplete() const;
    bool IsCorrectWord(float panelWidth) const;

    bool Carrying = false;
    int16_t CarriedTile = -1;  // the tile pressed to pick it up; -1 when none
    float GrabX = 0, GrabY = 0;  // the press point inside that tile

private:
    Tile* Carried();

    std::vector<Tile> tiles_;
    QString target_;  // the word as the tiles must read it: blanks removed
};

}  // namespace ws
