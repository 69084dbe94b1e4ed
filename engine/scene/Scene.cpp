/*
 * Owns a scene's objects and drives their copying, removal and waiting routines. Removal has two
 * steps: destroy() only marks a subtree, and collectDestroyed() later unlinks and frees it, so
 * pointers stay usable in between. A routine runs at once up to its first wait, is stored with a
 * wake time and frame, and is then resumed by resumeRoutines() until it finishes or its owner is
 * found inactive.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/scene/Behaviour.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Scene::~Scene() {
    routines_.clear();
    // Children refer to parents; clear links first so destruction order is free.
    for (auto& o : objects_) o->children_.clear();
}

SceneObject& Scene::create(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    if (parent) o.setParent(parent, false);
    markChanged();
    return o;
}

SceneObject& Scene::createTemplate(std::string name) {
    templates_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    templates_.back()->template_ = true;
    return *templates_.back();
}

SceneObject& Scene::copyTree(const SceneObject& original, SceneObject* parent) {
    // Made at the root and linked by hand below, so the local values carry over as they stand. The
    // template flag is not copied, so a copy of a template is live.
    SceneObject& copy = create(original.name(), nullptr);
    copy.active_ = original.active_;
    copy.localPosition_ = original.localPosition_;
    copy.localRotation_ = original.localRotation_;
    copy.localScale_ = original.localScale_;
    if (parent) {
        copy.parent_ = parent;
        parent->children_.push_back(&copy);
    }
    copy.forgetWorld();
    for (auto& c : original.components_) {
        if (auto cloned = c->clone()) copy.attach(std::move(cloned));
    }
    for (auto* child : original.children_) copyTree(*child, &copy);
    return copy;
}

SceneObject& Scene::instantiate(const SceneObject& original, SceneObject* parent) {
    return copyTree(original, parent);
}

SceneObject* Scene::find(std::string_view name) const {
    for (auto& o : objects_) {
        if (!o->destroyed_ && o->name_ == name && o->activeInHierarchy()) return o.get();
    }
    return nullptr;
}

void Scene::destroy(SceneObject& object) {
    object.destroyed_ = true;
    for (auto* c : object.children_) destroy(*c);
    pendingDestroy_ = true;
    markChanged();
}

std::vector<SceneObject*> Scene::objects() const {
    std::vector<SceneObject*> out;
    out.reserve(objects_.size());
    for (auto& o : objects_) {
        if (!o->destroyed_) out.push_back(o.get());
    }
    return out;
}

void Scene::collectDestroyed() {
    if (!pendingDestroy_) return;
    pendingDestroy_ = false;
    for (auto& o : objects_) {
        // Only the top of a destroyed subtree needs unlinking: below it, parent and child list go
        // together.
        if (o->destroyed_ && o->parent_ && !o->parent_->destroyed_) {
            auto& siblings = o->parent_->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), o.get()), siblings.end());
        }
    }
    // Routines of destroyed owners end with them.
    std::erase_if(routines_, [](const RunningRoutine& r) { return r.owner->object().destroyed(); });
    // Comes last, because the routine check above still reads each owner's object.
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; });
}

// Both kinds wait at least until the next frame. A wait of 0.2 s set at time 1.0 in frame 60 gives
// wakeAt 1.2 and wakeFrame 61; a frame wait gives 1.0 and 61.
void Scene::schedule(RunningRoutine& r, double gameTime, uint64_t frame) {
    auto& p = r.routine.handle().promise();
    if (p.wait == Routine::promise_type::Wait::Seconds) {
        r.wakeAt = gameTime + p.seconds;
        r.wakeFrame = frame + 1;
    } else {
        r.wakeAt = gameTime;
        r.wakeFrame = frame + 1;
    }
    p.wait = Routine::promise_type::Wait::None;
}

void Scene::startRoutine(Behaviour& owner, Routine routine) {
    if (routine.done()) return;
    routine.handle().resume();
    // A routine that ended without waiting is not stored; its coroutine frame is freed with the
    // parameter.
    if (routine.done()) return;
    RunningRoutine r{&owner, std::move(routine), 0, 0};
    schedule(r, engine_->time().time, engine_->time().frameCount);
    routines_.push_back(std::move(r));
}

void Scene::resumeRoutines(double gameTime, uint64_t frame) {
    // A resumed routine may start others or load a scene; walk by index and
    // resume only those due before this pass began.
    size_t count = routines_.size();
    for (size_t i = 0; i < count && i < routines_.size(); ++i) {
        RunningRoutine& r = routines_[i];
        if (r.routine.done()) continue;
        if (!r.owner->object().activeInHierarchy()) {
            // After the reset done() is true, so the sweep at the end removes the entry; erasing
            // it here would shift the indices.
            r.routine.reset();
            continue;
        }
        // The 1e-9 lets a wait end on time when summed frame times fall short by rounding.
        if (frame < r.wakeFrame || gameTime + 1e-9 < r.wakeAt) continue;
        Routine::Handle h = r.routine.handle();
        h.resume();  // may append to routines_, so `r` is not used after this
        // Indexed anew, since an append may have moved the vector's storage; the handle points to
        // the coroutine frame and stays valid.
        if (!h.done()) schedule(routines_[i], gameTime, frame);
    }
    std::erase_if(routines_, [](const RunningRoutine& r) { return r.routine.done(); });
}

}  // namespace engine
