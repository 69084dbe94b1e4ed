#pragma once
// Every move a level offers a player: each movable shape at each place on the
// board where it lies on free cells (pieces move by translation only, and
// identical pieces are one shape with copies), and which of those moves make
// up the level's own solution. Both player models play over this table.

#include <cstdint>
#include <span>
#include <vector>

#include "levels/model/Game.h"

namespace levels {

struct LevelMoves {
    int rows = 0;
    int columns = 0;
    std::vector<char> open;                   // per cell: 1 = a cell to cover
    std::vector<int> kindCount;               // copies of each shape
    std::vector<int> kindSize;                // cells of each shape
    // Move m puts a copy of shape kindOf[m] on cells[cellStart[m] .. cellStart[m + 1]).
    // The moves of a shape are numbered one after another.
    std::vector<int> kindOf, cellStart, cells;
    std::vector<int> solution;                // the moves of the level's solved places
    int openCells = 0;
    int pieces = 0;                           // movable pieces

    int moves() const { return static_cast<int>(kindOf.size()); }
    // The moves covering a cell, and the moves of a shape, in move order.
    std::span<const int> movesAt(int cell) const {
        return {atCellMoves.data() + atCellStart[static_cast<std::size_t>(cell)],
                atCellMoves.data() + atCellStart[static_cast<std::size_t>(cell) + 1]};
    }
    std::span<const int> movesOf(int kind) const {
        return {everyMove.data() + kindStart[static_cast<std::size_t>(kind)],
                everyMove.data() + kindStart[static_cast<std::size_t>(kind) + 1]};
    }

    // Behind movesAt() and movesOf(): one list each, cut by offsets.
    std::vector<int> atCellStart, atCellMoves, kindStart, everyMove;
};

// The level must meet levelProblem().
LevelMoves levelMoves(const PlixData::Game& game);

// A number that depends on the puzzle only (the free cells and the movable
// pieces' shapes and solved places), not on names, colours or the level
// number, so that a level measures the same wherever it is numbered.
uint64_t puzzleFingerprint(const LevelMoves& moves);

}  // namespace levels
