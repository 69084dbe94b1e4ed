#pragma once
// Writing level files: one piece per line, keys in field order, so that a diff
// of two versions of a level reads piece by piece.

#include <string>

#include "levels/model/Game.h"
#include "levels/Shapes.h"

namespace levels {

std::string levelJsonText(const PlixData::Game& game);

// A piece over board cells: the start unit is the topmost cell, leftmost in its
// row; the further units follow row by row.
PlixData::Piece makePiece(const Shape& boardCells, int columns, std::string name, PlixData::PlixColor color,
                          bool fixed);

}  // namespace levels
