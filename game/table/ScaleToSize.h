#pragma once
// Fits a flat tile or square to a size by its drawn bounds: the one rule
// behind the board's cells and the pieces' unit squares.

#include "engine/scene/SceneObject.h"

namespace game::table {

// Which world axis of the drawn bounds carries the height: y for a square
// facing the camera unrotated, z for a floor tile lying in its x-z plane.
enum class HeightAxis { Y, Z };

// Multiplies the object's local scale x by width / its drawn width, and the
// scale along `heightAxis` by height / its drawn extent there; the third axis
// is left alone. A zero extent leaves that axis unscaled; no renderer, nothing.
void scaleToSize(engine::SceneObject& object, float width, float height, HeightAxis heightAxis);

}  // namespace game::table
