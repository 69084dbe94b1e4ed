#pragma once
// What an object draws in the world: a flat unit square, scaled, rotated and
// placed by its object, with a material of named colour properties.

#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Look.h"
#include "engine/scene/Component.h"

namespace engine {

// A world-axis-aligned box.
struct Bounds {
    Vec3 center;
    Vec3 extents;  // half the size on each axis
    Vec3 size() const { return extents * 2; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
};

// Bounds of the box [-half, +half] of an object's own space, in world axes.
Bounds worldBoundsOf(const class SceneObject& object, Vec3 localCenter, Vec3 localHalfSize);

class Material {
public:
    // What the platform draws (engine/render/Look.h); none: nothing.
    const Look* look = nullptr;

    Color color(const std::string& property) const;
    void setColor(const std::string& property, Color value);
    bool hasColor(const std::string& property) const { return colors_.contains(property); }

    // Bumped on every change so that the platform knows when to redraw.
    uint64_t revision() const { return revision_; }

private:
    std::map<std::string, Color> colors_;
    uint64_t revision_ = 0;
};

class Renderer : public Component {
public:
    enum class Shape {
        QuadXY,   // a unit square in the object's x-y plane, facing the camera
        PlaneXZ,  // a unit square in the object's x-z plane, like a floor tile
    };

    Renderer(Shape shape, std::shared_ptr<Material> material);

    Shape shape() const { return shape_; }
    // The material shared with the template this object was copied from.
    const Material& sharedMaterial() const { return *material_; }
    // This object's own material: the first call makes a copy of the shared
    // one, so changes stay on this object.
    Material& material();

    // Kept until the object's world transform changes.
    Bounds bounds() const;

    // Later draws on top among objects at the same depth.
    int drawOrder = 0;
    // From this draw order on, an object is drawn over the screen's own
    // controls (its bars, buttons and panels), under advertisement cards and
    // notes: a piece held by the player.
    static constexpr int kAboveInterface = 1000;
    bool visible = true;
    // For a tile look: the neighbours this square joins into one shape (Join bits).
    unsigned joins = 0;

    std::unique_ptr<Component> clone() const override;

private:
    Shape shape_;
    std::shared_ptr<Material> material_;
    bool ownMaterial_ = false;
    mutable Bounds bounds_;
    mutable uint64_t boundsStamp_ = 0;  // the object's worldStamp() that bounds_ was made for
};

}  // namespace engine
