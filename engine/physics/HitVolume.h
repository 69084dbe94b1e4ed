#pragma once
// Box-shaped hit volumes and the ray cast that finds the nearest one.

#include <memory>
#include <optional>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace engine {

class Scene;

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 at(float d) const { return origin + direction * d; }
};

class BoxHitVolume : public Component {
public:
    Vec3 center;           // in the object's own space
    Vec3 size{1, 1, 1};    // in the object's own space
    bool enabled = true;

    Bounds worldBounds() const;
    std::unique_ptr<Component> clone() const override { return std::make_unique<BoxHitVolume>(*this); }
};

struct RaycastHit {
    SceneObject* object = nullptr;
    float distance = 0;
    Vec3 point;
};

// The nearest enabled hit volume of an active object along the ray, of
// unlimited length. Volumes the ray starts inside count at distance 0.
std::optional<RaycastHit> raycast(const Scene& scene, const Ray& ray);

}  // namespace engine
