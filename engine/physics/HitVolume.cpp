/*
 * Finds the closest box hit by a ray by testing the scene's objects one after another. Each
 * candidate's box is turned into world bounds aligned with the axes, and the ray is intersected
 * with those bounds.
 */
#include "engine/physics/HitVolume.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Scene.h"

namespace engine {

Bounds BoxHitVolume::worldBounds() const { return worldBoundsOf(object(), center, size * 0.5f); }

namespace {

// Slab test; returns the entry distance (0 when starting inside).
std::optional<float> hitBox(const Ray& ray, const Bounds& b) {
    // Starting at 0 rather than minus infinity rejects boxes wholly behind the origin, whose exit
    // distance is negative.
    float tmin = 0;
    float tmax = std::numeric_limits<float>::infinity();
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const Vec3 lo = b.min();
    const Vec3 hi = b.max();
    const float l[3] = {lo.x, lo.y, lo.z};
    const float h[3] = {hi.x, hi.y, hi.z};
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces never crosses them: it misses if it starts outside
        // them, and otherwise this axis sets no limit.
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < l[axis] || o[axis] > h[axis]) return std::nullopt;
            continue;
        }
        float t1 = (l[axis] - o[axis]) / d[axis];
        float t2 = (h[axis] - o[axis]) / d[axis];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    return tmin;
}

}  // namespace

std::optional<RaycastHit> raycast(const Scene& scene, const Ray& ray) {
    std::optional<RaycastHit> best;
    for (size_t i = 0; i < scene.objectCount(); ++i) {
        SceneObject& o = scene.objectAt(i);
        if (o.destroyed()) continue;
        auto* volume = o.get<BoxHitVolume>();
        if (!volume || !volume->enabled || !o.activeInHierarchy()) continue;
        if (auto t = hitBox(ray, volume->worldBounds())) {
            // The strict comparison lets the earlier object in scene order win a tie.
            if (!best || *t < best->distance) best = RaycastHit{&o, *t, ray.at(*t)};
        }
    }
    return best;
}

}  // namespace engine
