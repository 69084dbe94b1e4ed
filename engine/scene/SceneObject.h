#pragma once
// A scene object: a name, a place in the hierarchy, an active flag that hides
// its children too, a transform (world position, Euler rotation in degrees,
// local scale) and the components that hang on it.
//
// The world transform (position, rotation, scale) is kept once worked out,
// and worked out again only after the object or one of its parents moved,
// turned, was scaled or changed parent: most objects of a puzzle stand still
// while one piece is dragged.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Scene;

class SceneObject {
public:
    SceneObject(Scene& scene, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& name() const { return name_; }
    void setName(std::string name);

    Scene& scene() const { return *scene_; }

    // Hierarchy. keepWorld keeps the object where it is in the world.
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    void setParent(SceneObject* parent, bool keepWorld = true);
    // A child by name: direct children first, then their descendants.
    SceneObject* findChild(std::string_view name) const;

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    // Templates are kept by the scene for copying; they are never found,
    // updated, hit or drawn.
    bool isTemplate() const { return template_; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Vec3 position() const;
    void setPosition(Vec3 world);

    Vec3 localRotation() const { return localRotation_; }
    void setLocalRotation(Vec3 eulerDegrees);
    Vec3 rotation() const;
    void setRotation(Vec3 worldEulerDegrees);
    Quat worldRotation() const;

    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    // The product of the local scales up the hierarchy.
    Vec3 lossyScale() const;

    // A point in this object's own space to world space.
    Vec3 transformPoint(Vec3 local) const;

    // Changes whenever the world transform is worked out anew, so that what is
    // made from it (renderer bounds) can be kept until it changes.
    // The object's place among the objects made in its scene, counting from
    // 1: a later object has a higher one.
    uint64_t madeAs() const { return madeAs_; }

    uint64_t worldStamp() const {
        ensureWorld();
        return world_.stamp;
    }

    template <typename T, typename... Args>
    T& add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }

    template <typename T>
    T* get() const {
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool destroyed() const { return destroyed_; }

private:
    friend class Scene;
    void attach(std::unique_ptr<Component> component);
    void touch() const;
    // The transform changed: this object's world transform and its
    // descendants' are worked out again when next asked for.
    void moved();
    void forgetWorld();
    void ensureWorld() const;

    struct World {
        Vec3 position;
        Quat rotation;
        Vec3 scale{1, 1, 1};
        uint64_t stamp = 0;
        bool valid = false;
    };

    Scene* scene_;
    std::string name_;
    uint64_t madeAs_ = 0;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    bool active_ = true;
    bool template_ = false;
    bool destroyed_ = false;
    Vec3 localPosition_;
    Vec3 localRotation_;
    Vec3 localScale_{1, 1, 1};
    // Invariant: when an object's world is not valid, neither is any of its
    // descendants' (a world is worked out from its parent's, parents first).
    mutable World world_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
