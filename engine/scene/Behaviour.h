#pragma once
// A behaviour is the code on a scene object. The engine calls its start step
// once before its first frame step, its frame step every frame, its fixed step
// at every fixed time step and its unload step when the scene goes away.

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {

class Behaviour : public Component {
public:
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void onUnload() {}

    // Runs the routine at once until its first wait; the scene keeps it.
    void startRoutine(Routine routine);

    bool started() const { return started_; }

    Behaviour* asBehaviour() final { return this; }

private:
    friend class Engine;
    friend class Scene;
    bool started_ = false;
};

}  // namespace engine
