#pragma once
// Tiling a board with holes by a set of pieces, each used as often as it is
// given, on top of the exact-cover search. Identical pieces are one kind with a
// count, so tilings that only swap identical pieces are one tiling.

#include <cstdint>
#include <string>
#include <vector>

#include "levels/model/Game.h"
#include "levels/BitCover.h"
#include "levels/ExactCover.h"
#include "levels/Shapes.h"

namespace levels {

struct PieceKind {
    std::vector<Shape> orientations;  // normalized, distinct
    int count = 1;
};

struct TilingProblem {
    int rows = 0;
    int columns = 0;
    std::vector<bool> open;  // rows * columns, row-major; true = a cell to cover
    std::vector<PieceKind> kinds;
};

struct PlacedPiece {
    int kind = 0;
    std::vector<int> cells;  // board cell indexes, row-major
    bool operator==(const PlacedPiece&) const = default;
};

// Which exact-cover engine walks the search tree; both walk the same tree.
enum class CoverEngine { Links, Bits, Fastest };

struct TilingOptions {
    SearchLimits limits;
    CoverEngine engine = CoverEngine::Fastest;
    // When counting without a solution limit, count one placement per symmetry
    // class of one piece and weigh it by the size of its class.
    bool useSymmetry = true;
};

struct TilingResult {
    uint64_t tilings = 0;
    uint64_t nodes = 0;
    bool complete = false;
    bool nodeLimitHit = false;
    std::vector<std::vector<PlacedPiece>> kept;  // the first tilings found, up to SearchLimits::keep
};

TilingResult countTilings(const TilingProblem& problem, const TilingOptions& options = {});

// The cells of a piece of a level, as board cells (row, column).
Shape pieceCells(const PlixData::Piece& piece, int columns);

// The puzzle a level poses: the cells the fixed pieces leave free, to be tiled by
// the movable pieces placed by translation only. `kindPieces` receives, per kind,
// the indexes into game.pieces of the pieces of that shape. The level must meet
// levelProblem().
TilingProblem levelTilingProblem(const PlixData::Game& game, std::vector<std::vector<int>>* kindPieces = nullptr);

// The tilings of a level's free cells by its movable pieces, up to `limits.solutions`.
TilingResult levelTilings(const PlixData::Game& game, const SearchLimits& limits,
                          CoverEngine engine = CoverEngine::Fastest);

// A tiling as rows of text: each cell shows the name of the piece on it
// (identical pieces named in list order), columns padded to the longest name.
std::vector<std::string> tilingPicture(const PlixData::Game& game, const std::vector<PlacedPiece>& tiling);

}  // namespace levels
