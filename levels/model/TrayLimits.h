#pragma once
// How many movable pieces the puzzle screen's tray can hold, per board size.
// The puzzle table lays pieces out with the same numbers, so both read them here.

#include <array>

#include "levels/model/BoardSizes.h"

namespace levels {

// A tray slot is 6 x 6 tray units; a piece must leave a unit of margin.
inline constexpr int kMaxPieceExtent = 5;

// Pieces per tray row: columns / 1.5, cut toward zero (3 for 5 columns ... 10 for 15).
constexpr int piecesPerTrayRow(int columns) { return (columns * 2) / 3; }

// Tray rows the portrait puzzle screen has room for below the board.
constexpr int maxTrayRows(int size) {
    constexpr std::array<int, kMaxBoardSize - kMinBoardSize + 1> rows = {2, 2, 2, 3, 3, 4, 4, 4, 4, 5, 5};
    if (size < kMinBoardSize) return rows.front();
    if (size > kMaxBoardSize) return rows.back();
    return rows[static_cast<std::size_t>(size - kMinBoardSize)];
}

// Tray rows taken by a number of pieces; a partly filled row counts as a row.
constexpr int trayRowsFor(int pieces, int columns) {
    const int p = piecesPerTrayRow(columns);
    return p <= 0 ? pieces : (pieces + p - 1) / p;
}

constexpr int maxMovablePieces(int size) { return maxTrayRows(size) * piecesPerTrayRow(size); }

static_assert(maxMovablePieces(5) == 6);
static_assert(maxMovablePieces(15) == 50);

}  // namespace levels
