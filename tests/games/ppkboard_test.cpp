// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/ppkboard.h"

#include "fakes.h"

#include <gtest/gtest.h>

#include <vector>

namespace ws {
namespace {

// The design panel: W - 3w = 7980 and H - 3h = 3255 twips.
constexpr float kW = 10005, kH = 6495;

TEST(PpkBoardTest, EachTileDrawsItsLeftThenItsTopInsideTheMargins) {
    struct Case {
        double leftDraw, topDraw;
        float left, top;
    };
    const Case cases[] = {
        {0.0, 0.0, 675, 1080},                // lowest: one tile width / height in
        {0.999999, 0.999999, 8654, 4334},     // highest: below W - 2w and H - 2h
        {0.5, 0.25, 4665, 1893},              // the first draw is the Left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.leftDraw << ", " << c.topDraw);
        test::FakeRandom random;
        random.values = {c.leftDraw, c.topDraw, 0.0, 0.0};
        PpkBoard board;
        board.Layout("ox", kW, kH, random);
        EXPECT_EQ(random.reseeds, 1);
        ASSERT_EQ(board.TileCount(), 2);
        EXPECT_EQ(board.TileAt(1).caption, "o");
        EXPECT_EQ(board.TileAt(1).left, c.left);
        EXPECT_EQ(board.TileAt(1).top, c.top);
        EXPECT_EQ(board.TileAt(2).left, 675);
        EXPECT_EQ(board.TileAt(2).width, PpkBoard::kTemplateWidth);
        EXPECT_EQ(board.TileAt(2).height, PpkBoard::kTemplateHeight);
    }
}

TEST(PpkBoardTest, InnerBlanksGetNoTileAndDrawNothing) {
    test::FakeRandom random;
    random.values = {0.1, 0.1, 0.2, 0.2, 0.3, 0.3};
    PpkBoard board;
    board.Layout("a b", kW, kH, random);
    ASSERT_EQ(board.TileCount(), 2);
    EXPECT_EQ(board.TileAt(2).caption, "b");
    EXPECT_EQ(board.TileAt(2).left, static_cast<float>(static_cast<int>(0.2 * 7980) + 675));
}

}  // namespace
}  // namespace ws
