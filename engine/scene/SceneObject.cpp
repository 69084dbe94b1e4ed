/*
 * Keeps an object's local transform and works out its world transform on demand. Transform setters
 * change local values, invalidate the cached world of the subtree and raise the scene's revision;
 * world getters go through ensureWorld(), which fills the cache from the root down. World-space
 * setters convert back through the parent's world transform, so the local values stay the one
 * source. Each recomputation takes a new stamp, by which a result made from the old transform can
 * be seen to be stale.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace engine {

Scene& Component::scene() const { return owner_->scene(); }
Engine& Component::engine() const { return owner_->scene().engine(); }

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), madeAs_(++scene.objectsMade_) {}
SceneObject::~SceneObject() = default;

void SceneObject::touch() const { scene_->markChanged(); }

namespace {
// One counter serves all objects, so no two recomputed transforms share a stamp, and 0 stays free
// for a world not yet computed.
uint64_t nextWorldStamp = 0;
}

void SceneObject::moved() {
    if (!world_.valid) return;  // its descendants are not valid either
    world_.valid = false;
    for (SceneObject* c : children_) c->moved();
}

// Visits the whole subtree without the early exit of moved(), so it does not rely on the validity
// invariant while links change.
void SceneObject::forgetWorld() {
    world_.valid = false;
    for (SceneObject* c : children_) c->forgetWorld();
}

void SceneObject::ensureWorld() const {
    if (world_.valid) return;
    const Quat local = Quat::fromEuler(localRotation_);
    if (parent_) {
        parent_->ensureWorld();
        const World& p = parent_->world_;
        // Scale, then rotate, then shift: under an unrotated parent at x = 10 with scale 2, local
        // x = 3 gives 10 + 6 = 16.
        world_.position = p.position + p.rotation.rotate(scaleEach(p.scale, localPosition_));
        world_.rotation = p.rotation * local;
        world_.scale = scaleEach(p.scale, localScale_);
    } else {
        world_.position = localPosition_;
        world_.rotation = local;
        world_.scale = localScale_;
    }
    world_.stamp = ++nextWorldStamp;
    world_.valid = true;
}

void SceneObject::setName(std::string name) {
    name_ = std::move(name);
    touch();
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    components_.push_back(std::move(component));
    touch();
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    // Read before the link changes, as these go through the old parent. The new parent must not
    // lie in this object's own subtree, since parent links are followed up to null.
    Vec3 worldPos = position();
    Quat worldRot = worldRotation();
    Vec3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        if (parent_) {
            Vec3 ps = parent_->lossyScale();
            Vec3 rel = parent_->worldRotation().inverse().rotate(worldPos - parent_->position());
            // Undoes the parent's scale: world x = 16 under an unrotated parent at 10 with scale 2
            // gives 6 / 2 = 3. A zero scale cannot be undone, so that axis becomes 0.
            localPosition_ = {ps.x != 0 ? rel.x / ps.x : 0, ps.y != 0 ? rel.y / ps.y : 0, ps.z != 0 ? rel.z / ps.z : 0};
            localRotation_ = (parent_->worldRotation().inverse() * worldRot).toEuler();
            localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0};
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot.toEuler();
            localScale_ = worldScale;
        }
    }
    forgetWorld();
    touch();
}

SceneObject* SceneObject::findChild(std::string_view name) const {
    for (auto* c : children_) {
        if (!c->destroyed_ && c->name_ == name) return c;
    }
    // Goes depth first, child by child: a deep match under the first child wins over a shallower
    // one under the second.
    for (auto* c : children_) {
        if (auto* found = c->findChild(name)) return found;
    }
    return nullptr;
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!o->active_) return false;
    }
    return !template_;
}

void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    touch();
}

void SceneObject::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    moved();
    touch();
}

Vec3 SceneObject::position() const {
    ensureWorld();
    return world_.position;
}

void SceneObject::setPosition(Vec3 world) {
    if (!parent_) {
        localPosition_ = world;
    } else {
        Vec3 ps = parent_->lossyScale();
        Vec3 rel = parent_->worldRotation().inverse().rotate(world - parent_->position());
        localPosition_ = {ps.x != 0 ? rel.x / ps.x : 0, ps.y != 0 ? rel.y / ps.y : 0, ps.z != 0 ? rel.z / ps.z : 0};
    }
    moved();
    touch();
}

void SceneObject::setLocalRotation(Vec3 eulerDegrees) {
    localRotation_ = eulerDegrees;
    moved();
    touch();
}

Quat SceneObject::worldRotation() const {
    ensureWorld();
    return world_.rotation;
}

// A root returns its angles as they were set; a trip through the quaternion may give another
// triple for the same turn.
Vec3 SceneObject::rotation() const { return parent_ ? worldRotation().toEuler() : localRotation_; }

void SceneObject::setRotation(Vec3 worldEulerDegrees) {
    if (!parent_) {
        localRotation_ = worldEulerDegrees;
    } else {
        // Takes the parent's turn off: 120 degrees wanted under a parent at 90 about the same axis
        // leaves 30.
        localRotation_ = (parent_->worldRotation().inverse() * Quat::fromEuler(worldEulerDegrees)).toEuler();
    }
    moved();
    touch();
}

void SceneObject::setLocalScale(Vec3 s) {
    localScale_ = s;
    moved();
    touch();
}

Vec3 SceneObject::lossyScale() const {
    ensureWorld();
    return world_.scale;
}

Vec3 SceneObject::transformPoint(Vec3 local) const {
    ensureWorld();
    // Applies the same order as ensureWorld(), so the local origin maps to position().
    return world_.position + world_.rotation.rotate(scaleEach(world_.scale, local));
}

}  // namespace engine
