#pragma once
// Components hang on scene objects: renderers, hit volumes, audio sources, UI
// controls and behaviours. The object owns them.

#include <memory>

namespace engine {

class SceneObject;
class Scene;
class Engine;
class Behaviour;

class Component {
public:
    virtual ~Component() = default;

    SceneObject& object() const { return *owner_; }
    bool attached() const { return owner_ != nullptr; }
    Scene& scene() const;
    Engine& engine() const;

    // A copy for a new object made from a template; nullptr when this kind of
    // component does not travel with copies (behaviours do not).
    virtual std::unique_ptr<Component> clone() const { return nullptr; }

    // The component as a behaviour, or nullptr: the engine asks every
    // component every frame, and a dynamic_cast there costs a string
    // comparison of type names for each component that is none.
    virtual Behaviour* asBehaviour() { return nullptr; }

private:
    friend class SceneObject;
    SceneObject* owner_ = nullptr;
};

}  // namespace engine
