#pragma once
// Every move a level offers a player: each movable shape at each place on the
// board where it lies on free cells (pieces move by translation only, and
// identical pieces are one shape with copies), and which of those moves make
// up the level's own solution. Both player models play over this table.

#include <cstdint>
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
    std::vector<int> kindOf, cellStart, cells;
    std::vector<std::vector<int>> atCell;     // the moves covering each cell
    std::vector<std::vector<int>> ofKind;     // the moves of each shape
    std::vector<int> solution;                // the moves of the level's solved places
    int openCells = 0;
    int pieces = 0;                           // movable pieces

    int moves() const { return static_cast<int>(kindOf.size()); }
    int smallestKind() const;
};

// The level must meet levelProblem().
LevelMoves levelMoves(const PlixData::Game& game);

// A number that depends on the puzzle only (the free cells and the movable
// pieces' shapes and solved places), not on names, colours or the level
// number, so that a level measures the same wherever it is numbered.
uint64_t puzzleFingerprint(const LevelMoves& moves);

}  // namespace levels
