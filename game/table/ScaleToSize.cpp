/*
 * Rescales an object by comparing the wanted size with its renderer's current bounds.
 */
#include "game/table/ScaleToSize.h"

#include "engine/render/Renderer.h"

namespace game::table {

void scaleToSize(engine::SceneObject& object, float width, float height, HeightAxis heightAxis) {
    auto* renderer = object.get<engine::Renderer>();
    if (!renderer) return;
    const engine::Vec3 s = renderer->bounds().size();
    engine::Vec3 scale = object.localScale();
    // Multiplying builds on the present scale: width 1 over a drawn 2 halves it.
    if (s.x != 0) scale.x *= width / s.x;
    if (heightAxis == HeightAxis::Y) {
        if (s.y != 0) scale.y *= height / s.y;
    } else {
        if (s.z != 0) scale.z *= height / s.z;
    }
    object.setLocalScale(scale);
}

}  // namespace game::table
