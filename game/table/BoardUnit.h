#pragma once
// One board cell. `rect` holds the cell's centre (x, y) and its size; `x` is
// the row (0 at the top) and `y` the column (0 at the left).

#include <cstdint>

#include "engine/core/Math.h"

namespace game::table {

struct BoardUnit {
    engine::Rect rect;
    // Covered: a fixed piece or a placed piece lies on the cell.
    bool fff = false;
    int32_t index = 0;
    int32_t x = 0;
    int32_t y = 0;
};

}  // namespace game::table
