// SPDX-License-Identifier: GPL-3.0-or-later
// The word-arrange game by keys alone.
#include "wordppkrig.h"

namespace ws {
namespace {

using namespace ppktest;

// By keys alone: the arrows pick a tile left to right, Space lifts it, the arrows move it a
// quarter tile a press, Space drops it; a row so made is solved as one made by the mouse.
TEST_F(WordPPKTest, TheKeyboardPicksLiftsMovesAndDropsTiles) {
    Words({"cat", "dog"});
    Start();
    Lay(panel->GameWord(), {5000, 1000, 3000}, {3000, 1500, 4000});  // c a t, read a t c
    panel->setFocus();
    ASSERT_TRUE(panel->hasFocus());
    auto key = [&](Qt::Key k) { QTest::keyClick(panel.get(), k); };
    // Picked in the order the eye reads them, round again after the last.
    std::vector<int> picked;
    for (int i = 0; i < 4; ++i) {
        key(Qt::Key_Right);
        picked.push_back(panel->PickedTile());
    }
    EXPECT_EQ(picked, (std::vector<int>{2, 3, 1, 2}));
    key(Qt::Key_Left);
    EXPECT_EQ(panel->PickedTile(), 1);
    // A row at 2000: c at 1000, a at 1675, t at 2350 (quarter tiles: 168.75 and 270 twips).
    const int shown = Shown("ws::FormTip");
    const float targets[3][2] = {{1000 - 4 * 168.75f, 2040}, {1000, 2040}, {1000 + 4 * 168.75f, 2040}};
    for (int tile : {1, 2, 3}) {
        SCOPED_TRACE(tile);
        while (panel->PickedTile() != tile) key(Qt::Key_Right);
        key(Qt::Key_Space);
        ASSERT_TRUE(panel->Board().Carrying);
        const int columns = int(std::lround((targets[tile - 1][0] - Place(tile).left) / 168.75f));
        const int rows = int(std::lround((targets[tile - 1][1] - Place(tile).top) / 270.0f));
        for (int c = 0; c < std::abs(columns); ++c) key(columns < 0 ? Qt::Key_Left : Qt::Key_Right);
        for (int r = 0; r < std::abs(rows); ++r) key(rows < 0 ? Qt::Key_Up : Qt::Key_Down);
        EXPECT_NEAR(Place(tile).left, targets[tile - 1][0], 85);
        EXPECT_NEAR(Place(tile).top, targets[tile - 1][1], 135);
        key(Qt::Key_Space);
        EXPECT_FALSE(panel->Board().Carrying);
    }
    EXPECT_EQ(Shown("ws::FormTip"), shown + 1) << "solved";
    EXPECT_EQ(panel->GameWord().trimmed(), "dog");
    EXPECT_EQ(panel->PickedTile(), 0) << "a new word starts with no tile picked";
    EXPECT_TRUE(panel->hasFocus()) << "the keys play on";
}

}  // namespace
}  // namespace ws
