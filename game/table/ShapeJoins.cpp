/*
 * Turns a piece's offsets into grid cells and packs a cell's eight possible neighbours in a shape
 * into one bit mask.
 */
#include "game/table/ShapeJoins.h"

#include "engine/render/Look.h"

namespace game::table {

unsigned joinsOf(const std::set<GridCell>& shape, GridCell c) {
    auto has = [&](int dr, int dc) { return shape.contains({c.row + dr, c.column + dc}); };
    unsigned j = 0;
    if (has(0, -1)) j |= engine::kJoinLeft;
    if (has(0, 1)) j |= engine::kJoinRight;
    if (has(-1, 0)) j |= engine::kJoinUp;
    if (has(1, 0)) j |= engine::kJoinDown;
    if (has(-1, -1)) j |= engine::kJoinUpLeft;
    if (has(-1, 1)) j |= engine::kJoinUpRight;
    if (has(1, -1)) j |= engine::kJoinDownLeft;
    if (has(1, 1)) j |= engine::kJoinDownRight;
    return j;
}

std::vector<GridCell> pieceCells(const PlixData::Piece& piece) {
    std::vector<GridCell> cells{{0, 0}};
    // Offsets are subtracted, as in the drop test, so (-1, 0) becomes the cell one row below the
    // start.
    for (const auto& o : piece.indexesOffset) cells.push_back({-o.x, -o.y});
    return cells;
}

}  // namespace game::table
