#pragma once
// Which neighbours of a square belong to the same shape, so that the squares
// of a piece (or of the board's fixed cells, or of a landing outline) are
// drawn as one shape (engine::Join bits). Pure arithmetic, no scene.

#include <compare>
#include <set>
#include <vector>

#include "levels/model/Game.h"

namespace game::table {

// A square as seen on the screen: rows down, columns to the right.
struct GridCell {
    int row = 0;
    int column = 0;
    auto operator<=>(const GridCell&) const = default;
};

unsigned joinsOf(const std::set<GridCell>& shape, GridCell cell);

// A piece's squares from its start unit (0, 0), its further units after it in
// their order: a unit's offset counts rows up and columns to the left.
std::vector<GridCell> pieceCells(const PlixData::Piece& piece);

// The board cell of that index on a board of `columns` columns.
inline GridCell boardCell(int32_t index, int columns) {
    return columns > 0 ? GridCell{index / columns, index % columns} : GridCell{};
}

}  // namespace game::table
