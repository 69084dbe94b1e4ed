// The board's grid: cell tiles, their records in index order, the checkered
// colours and the cell geometry.

#include <gtest/gtest.h>

#include "tests/table/Table.h"

namespace table_test {
namespace {

// Compares the cell records that opening a level builds with the scene tiles that stand for them.
// A record's index is its place in boardUnits and, written as a decimal string, its tile's name,
// which is how the tests get from one to the other. In a record x is the row, counted down from
// the top, and y is the column. Boards of odd and even size are both used, since the colour of the
// top-left cell depends on that.
TEST(BoardGrid, FiveByFiveCellsAreNamedAndIndexedFromTheTopLeft) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    auto& units = t.board().boardUnits;
    ASSERT_EQ(units.size(), 25u);
    for (int k = 0; k < 25; ++k) {
        EXPECT_EQ(units[static_cast<size_t>(k)].index, k);
        EXPECT_EQ(units[static_cast<size_t>(k)].x, k / 5) << "row of cell " << k;
        EXPECT_EQ(units[static_cast<size_t>(k)].y, k % 5) << "column of cell " << k;
        EXPECT_NE(t.engine().scene()->find(std::to_string(k)), nullptr) << "tile " << k;
    }
    EXPECT_EQ(t.engine().scene()->find("25"), nullptr);
    EXPECT_EQ(units[20].x, 4);  // bottom-left
    EXPECT_EQ(units[20].y, 0);
}

TEST(BoardGrid, CellCentresTouchAndFillTheBoard) {
    Table t;
    ASSERT_TRUE(t.open("6x6_1.json"));
    engine::SceneObject* boardObject = t.engine().scene()->find("gameBoard");
    ASSERT_NE(boardObject, nullptr);
    const engine::Bounds field = boardObject->get<engine::Renderer>()->bounds();
    const Vec3 B = boardObject->position();
    const float W = field.size().x;
    const float H = field.size().y;
    const float w = W / 6;
    const float h = H / 6;
    for (const BoardUnit& u : t.board().boardUnits) {
        // The column moves the centre right and the row moves it down, with 0.5 reaching the
        // middle of the cell. Cell 7 is row 1, column 1: 1.5 w from the left edge and 1.5 h below
        // the top.
        EXPECT_NEAR(u.rect.x, B.x - W / 2 + w * (static_cast<float>(u.y) + 0.5f), 1e-3) << u.index;
        EXPECT_NEAR(u.rect.y, B.y + H / 2 - h * (static_cast<float>(u.x) + 0.5f), 1e-3) << u.index;
        EXPECT_FLOAT_EQ(u.rect.width, w);
        EXPECT_FLOAT_EQ(u.rect.height, h);
        engine::SceneObject* tile = t.engine().scene()->find(std::to_string(u.index));
        ASSERT_NE(tile, nullptr);
        // The tile is sized to its cell, stands in the board's plane facing
        // the camera, and lies just in front of the board.
        const engine::Bounds tb = tile->get<engine::Renderer>()->bounds();
        EXPECT_NEAR(tb.size().x, w, 1e-3);
        EXPECT_NEAR(tb.size().y, h, 1e-3);
        EXPECT_NEAR(tb.size().z, 0, 1e-4);
        EXPECT_NEAR(tile->position().z, B.z - 0.001f, 1e-6);
        EXPECT_EQ(tile->rotation(), boardObject->rotation());
    }
}

TEST(BoardGrid, ColoursFormACheckerboardFromTheBottomLeft) {
    struct Case {
        const char* file;
        int cell;
        int colour;
    };
    // With rows counted up from the bottom, colour 1 goes where row plus column is even. Cell 0 is
    // 4 + 0 on 5x5, so colour 1, but 5 + 0 on 6x6, so colour 2.
    const Case cases[] = {{"5x5_1.json", 0, 1},  {"5x5_1.json", 20, 1}, {"5x5_1.json", 24, 1}, {"5x5_1.json", 1, 2},
                          {"6x6_1.json", 0, 2},  {"6x6_1.json", 30, 1}, {"6x6_1.json", 35, 2}, {"6x6_1.json", 31, 2},
                          {"15x15_1.json", 210, 1}, {"15x15_1.json", 0, 1}};
    for (const Case& c : cases) {
        Table t;
        ASSERT_TRUE(t.open(c.file));
        auto* tile = t.engine().scene()->find(std::to_string(c.cell));
        ASSERT_NE(tile, nullptr);
        const engine::Color expected = c.colour == 1 ? t.manager().boardUnitColor1 : t.manager().boardUnitColor2;
        EXPECT_EQ(tile->get<engine::Renderer>()->sharedMaterial().color("_Color"), expected) << c.file << " cell " << c.cell;
    }
}

// The test asks for no frame after open, so the fixed pieces must have claimed their cells by
// then.
TEST(BoardGrid, OnlyFixedPieceCellsAreCoveredBeforeTheFirstFrame) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    for (const BoardUnit& u : t.board().boardUnits) {
        // G covers 17, X 18 and 19, Y the bottom row.
        EXPECT_EQ(u.fff, u.index >= 17) << "cell " << u.index;
    }
}

}  // namespace
}  // namespace table_test
