#pragma once
// Piece colours: the Okabe-Ito set without its black, seven colours that stay
// apart from each other for the common colour-vision deficiencies
// (protanopia, deuteranopia, tritanopia) and read well on a light or dark board.

#include <array>

#include "levels/model/Game.h"

namespace levels {

inline constexpr std::array<PlixData::PlixColor, 7> kPiecePalette = {{
    {230, 159, 0},    // orange
    {86, 180, 233},   // sky blue
    {0, 158, 115},    // bluish green
    {240, 228, 66},   // yellow
    {0, 114, 178},    // blue
    {213, 94, 0},     // vermilion
    {204, 121, 167},  // reddish purple
}};

}  // namespace levels
