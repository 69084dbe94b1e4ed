#pragma once
// An orthographic camera looking along +z (nearer means smaller z). Its view
// fills the letterboxed portrait canvas of the screen.

#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/physics/HitVolume.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera : public Component {
public:
    // Half the height of the view in world units.
    float orthographicSize = 960;

    float viewHalfWidth() const { return orthographicSize * Screen::kReferenceWidth / Screen::kReferenceHeight; }

    // A ray from the camera's plane through a screen point (pixels, origin top left).
    Ray screenPointToRay(Vec2 screenPixels, const Screen& screen) const;
    Vec3 screenToWorld(Vec2 screenPixels, const Screen& screen) const;
    // Screen pixels of a world point; z is its depth in front of the camera.
    Vec3 worldToScreen(Vec3 world, const Screen& screen) const;
    // Canvas units (reference pixels) of a world point.
    Vec2 worldToCanvas(Vec3 world) const;
    Vec3 canvasToWorld(Vec2 canvas) const;
};

}  // namespace engine
