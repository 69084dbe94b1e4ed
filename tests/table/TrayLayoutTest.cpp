// The tray layout on its own, in tray units: worked examples of where a
// piece waits at home, how wide a level's pieces reach and how tall a band
// of rows is. (LayoutTest checks that the table puts its objects there.)

#include <gtest/gtest.h>

#include <vector>

#include "game/table/TrayLayout.h"

namespace {

using PlixData::Piece;
using PlixData::PlixPoint;
using namespace game::table;

Piece piece(std::vector<PlixPoint> offsets) {
    Piece p;
    p.indexesOffset = std::move(offsets);
    return p;
}

TEST(TrayLayout, WorkedSlotsOfFiveColumns) {
    struct Case {
        const char* what;
        Piece piece;
        int index;
        int row;
        int slot;
        engine::Vec2 handle;
        engine::Vec2 start;
    };
    const Piece square = piece({});
    const Piece barFromLeftEnd = piece({{0, -1}, {0, -2}});
    const Piece barFromMiddle = piece({{0, 1}, {0, -1}});
    const Piece hangingL = piece({{-1, 0}, {-2, 0}, {-2, -1}});
    const Piece rising = piece({{1, 0}, {2, 0}});
    const Case cases[] = {
        {"a square in slot 0", square, 0, 0, 0, {-9, 0}, {-9, 0}},
        {"a bar from its left end in slot 1", barFromLeftEnd, 1, 0, 1, {-15, 0}, {-16, 0}},
        {"a bar from its middle in slot 2", barFromMiddle, 2, 0, 2, {-21, 0}, {-21.5f, 0}},
        {"piece 3 starts the second row", square, 3, 1, 0, {-9, -6}, {-9, -6}},
        {"an L below its start unit", hangingL, 4, 1, 1, {-15, -6}, {-15.5f, -6}},
        {"a bar rising from its start unit", rising, 6, 2, 0, {-9, -12}, {-9, -14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TraySlot place = traySlot(c.piece, c.index, 5);
        EXPECT_EQ(place.row, c.row);
        EXPECT_EQ(place.slot, c.slot);
        EXPECT_FLOAT_EQ(place.handle.x, c.handle.x);
        EXPECT_FLOAT_EQ(place.handle.y, c.handle.y);
        EXPECT_FLOAT_EQ(place.start.x, c.start.x);
        EXPECT_FLOAT_EQ(place.start.y, c.start.y);
    }
}

TEST(TrayLayout, PiecesPerRowAreTheColumnsOverOneAndAHalfAndAtLeastOne) {
    const int perRow[] = {3, 4, 4, 5, 6, 6, 7, 8, 8, 9, 10};
    for (int columns = 5; columns <= 15; ++columns) EXPECT_EQ(piecesPerRow(columns), perRow[columns - 5]) << columns;
    for (int columns : {0, 1, 2}) EXPECT_EQ(piecesPerRow(columns), 1) << columns;
    // Ten columns: piece 6 is the first of the second row.
    EXPECT_EQ(traySlot(piece({}), 6, 10).row, 1);
    EXPECT_EQ(traySlot(piece({}), 5, 10).slot, 5);
}

TEST(TrayLayout, TheUnitIsTheTraysWidthOverSevenPerHalfColumnWithTheCellsProportions) {
    struct Case {
        float trayWidth;
        int columns;
        engine::Vec2 cell;
        engine::Vec2 unit;
    };
    for (const Case& c : {Case{21, 5, {1, 1}, {1, 1}}, Case{56, 15, {60, 60}, {1, 1}},
                          Case{960, 8, {105, 105}, {960.0f / 35, 960.0f / 35}},
                          Case{42, 10, {2, 1}, {1, 0.5f}}, Case{28, 6, {0, 5}, {1, 1}}}) {
        const engine::Vec2 unit = trayUnitSize(c.trayWidth, c.columns, c.cell);
        EXPECT_FLOAT_EQ(unit.x, c.unit.x) << c.trayWidth << " / " << c.columns;
        EXPECT_FLOAT_EQ(unit.y, c.unit.y) << c.trayWidth << " / " << c.columns;
    }
}

TEST(TrayLayout, TheSpanCoversEveryUnitOfEveryPieceAtHome) {
    PlixData::Game game;
    game.column = 5;
    EXPECT_FLOAT_EQ(traySpan(game).left, 0) << "no pieces";
    EXPECT_FLOAT_EQ(traySpan(game).right, 0) << "no pieces";
    // A square at x = -9 and a bar whose units lie at x = -16, -15, -14.
    game.pieces = {piece({}), piece({{0, -1}, {0, -2}})};
    EXPECT_FLOAT_EQ(traySpan(game).left, -16.5f);
    EXPECT_FLOAT_EQ(traySpan(game).right, -8.5f);
    // A square in slot 2 at x = -21; then a second row whose piece reaches
    // one unit to the left of its start unit, at -10.
    game.pieces.insert(game.pieces.end(), {piece({}), piece({{0, 1}})});
    EXPECT_FLOAT_EQ(traySpan(game).left, -21.5f);
    EXPECT_FLOAT_EQ(traySpan(game).right, -8.5f);
}

TEST(TrayLayout, ABandOfRowsHasItsMiddleBetweenTheFirstHandlesTopAndTheTallestPiecesFoot) {
    // Top: 2.5 above the first row's line; foot: 4.5 below the last one's.
    for (const auto& [rows, middle] : std::vector<std::pair<int, float>>{{1, -1}, {2, -4}, {4, -10}, {5, -13}}) {
        EXPECT_FLOAT_EQ(trayRowsMiddle(rows), middle) << rows;
    }
}

}  // namespace
