#pragma once
// A loaded scene: it owns its objects, its templates and its routines. Objects
// live until the scene is unloaded, or until destroy() at the end of a frame.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class Engine;
class Behaviour;

class Scene {
public:
    Scene(Engine& engine, std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    Engine& engine() const { return *engine_; }

    // A new object at the root, or under `parent` at its local origin.
    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    // A template: kept for copying, never found, run, hit or drawn.
    SceneObject& createTemplate(std::string name);
    // A copy of `original` (a template or a live object) with its children and
    // copyable components, at the root or under `parent`, keeping local values.
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);

    // The first active object of that name, in creation order.
    SceneObject* find(std::string_view name) const;
    // Marks the object and its children for removal at the end of the frame.
    void destroy(SceneObject& object);

    // Every live object (templates excluded), in creation order.
    std::vector<SceneObject*> objects() const;
    size_t objectCount() const { return objects_.size(); }
    SceneObject& objectAt(size_t i) const { return *objects_[i]; }

    // The first behaviour of type T on any live object.
    template <typename T>
    T* findBehaviour() const {
        for (auto& o : objects_) {
            if (o->destroyed()) continue;
            if (auto* t = o->get<T>()) return t;
        }
        return nullptr;
    }

    // Bumped by every change that may alter what is drawn.
    uint64_t revision() const { return revision_; }
    // How many objects the scene has made so far (SceneObject::madeAs).
    uint64_t objectsMade() const { return objectsMade_; }
    void markChanged() { ++revision_; }

    // Routines run by the frame loop (see Behaviour::startRoutine).
    void startRoutine(Behaviour& owner, Routine routine);
    // Resumes every routine whose wait is over; called once per frame.
    void resumeRoutines(double gameTime, uint64_t frame);
    size_t routineCount() const { return routines_.size(); }

    // Removes the objects that destroy() marked.
    void collectDestroyed();

private:
    struct RunningRoutine {
        Behaviour* owner;
        Routine routine;
        double wakeAt;
        uint64_t wakeFrame;
    };
    void schedule(RunningRoutine& r, double gameTime, uint64_t frame);
    SceneObject& copyTree(const SceneObject& original, SceneObject* parent);

    Engine* engine_;
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<std::unique_ptr<SceneObject>> templates_;
    std::vector<RunningRoutine> routines_;
    bool pendingDestroy_ = false;
    uint64_t revision_ = 1;
    uint64_t objectsMade_ = 0;
    friend class SceneObject;
};

}  // namespace engine
