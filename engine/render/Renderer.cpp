/*
 * Works out the world-axis box of a drawn object and holds its material colours. A renderer starts
 * on a material it may share with others; the first call of material() gives it a copy, so later
 * colour changes stay on that object. Bounds are cached against the object's world stamp and made
 * again only when that stamp differs.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Bounds worldBoundsOf(const SceneObject& object, Vec3 c, Vec3 h) {
    Vec3 lo{1e30f, 1e30f, 1e30f};
    Vec3 hi{-1e30f, -1e30f, -1e30f};
    // The transform once, not per corner: this runs for every drawn object
    // in every frame.
    const Vec3 position = object.position();
    const Quat rotation = object.worldRotation();
    const Vec3 scale = object.lossyScale();
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the sign on x, y and z: i = 5 gives +x, -y, +z.
        Vec3 corner{c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y), c.z + ((i & 4) ? h.z : -h.z)};
        Vec3 w = position + rotation.rotate(scaleEach(scale, corner));
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
    // Rotations by right angles leave tiny float residue on flat axes.
    auto clean = [](float v) { return std::fabs(v) < 1e-6f ? 0.0f : v; };
    Vec3 ext = (hi - lo) * 0.5f;
    return {(lo + hi) * 0.5f, {clean(ext.x), clean(ext.y), clean(ext.z)}};
}

Color Material::color(const std::string& property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color{} : it->second;
}

void Material::setColor(const std::string& property, Color value) {
    colors_[property] = value;
    ++revision_;
}

Renderer::Renderer(Shape shape, std::shared_ptr<Material> material) : shape_(shape), material_(std::move(material)) {
    // Keeps material_ non-null, since material() and sharedMaterial() dereference it without a
    // check.
    if (!material_) material_ = std::make_shared<Material>();
}

Material& Renderer::material() {
    if (!ownMaterial_) {
        material_ = std::make_shared<Material>(*material_);
        ownMaterial_ = true;
    }
    // Marked on every call, as the caller may write through the returned reference unseen by the
    // scene; the renderer must be attached.
    object().scene().markChanged();
    return *material_;
}

Bounds Renderer::bounds() const {
    const uint64_t stamp = object().worldStamp();
    // Stamps start at 1 and boundsStamp_ at 0, so the first call computes the box.
    if (stamp != boundsStamp_) {
        Vec3 half = shape_ == Shape::QuadXY ? Vec3{0.5f, 0.5f, 0} : Vec3{0.5f, 0, 0.5f};
        bounds_ = worldBoundsOf(object(), {0, 0, 0}, half);
        boundsStamp_ = stamp;
    }
    return bounds_;
}

std::unique_ptr<Component> Renderer::clone() const {
    auto copy = std::make_unique<Renderer>(shape_, material_);  // copies share until material()
    copy->drawOrder = drawOrder;
    copy->visible = visible;
    copy->joins = joins;
    return copy;
}

}  // namespace engine
