#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace engine {

Scene& Component::scene() const { return owner_->scene(); }
Engine& Component::engine() const { return owner_->scene().engine(); }

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}
SceneObject::~SceneObject() = default;

void SceneObject::touch() const { scene_->markChanged(); }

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
    touch();
}

SceneObject* SceneObject::findChild(std::string_view name) const {
    for (auto* c : children_) {
        if (!c->destroyed_ && c->name_ == name) return c;
    }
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
    touch();
}

Vec3 SceneObject::position() const {
    if (!parent_) return localPosition_;
    return parent_->transformPoint(localPosition_);
}

void SceneObject::setPosition(Vec3 world) {
    if (!parent_) {
        localPosition_ = world;
    } else {
        Vec3 ps = parent_->lossyScale();
        Vec3 rel = parent_->worldRotation().inverse().rotate(world - parent_->position());
        localPosition_ = {ps.x != 0 ? rel.x / ps.x : 0, ps.y != 0 ? rel.y / ps.y : 0, ps.z != 0 ? rel.z / ps.z : 0};
    }
    touch();
}

void SceneObject::setLocalRotation(Vec3 eulerDegrees) {
    localRotation_ = eulerDegrees;
    touch();
}

Quat SceneObject::worldRotation() const {
    Quat local = Quat::fromEuler(localRotation_);
    return parent_ ? parent_->worldRotation() * local : local;
}

Vec3 SceneObject::rotation() const { return parent_ ? worldRotation().toEuler() : localRotation_; }

void SceneObject::setRotation(Vec3 worldEulerDegrees) {
    if (!parent_) {
        localRotation_ = worldEulerDegrees;
    } else {
        localRotation_ = (parent_->worldRotation().inverse() * Quat::fromEuler(worldEulerDegrees)).toEuler();
    }
    touch();
}

void SceneObject::setLocalScale(Vec3 s) {
    localScale_ = s;
    touch();
}

Vec3 SceneObject::lossyScale() const {
    return parent_ ? scaleEach(parent_->lossyScale(), localScale_) : localScale_;
}

Vec3 SceneObject::transformPoint(Vec3 local) const {
    return position() + worldRotation().rotate(scaleEach(lossyScale(), local));
}

}  // namespace engine
