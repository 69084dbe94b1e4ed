#include "engine/Engine.h"

#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Ui.h"

namespace engine {

namespace {

template <typename F>
void forEachBehaviour(Scene& scene, F&& f) {
    // Objects made during the walk are visited too; their behaviours have not
    // started, so only start() picks them up.
    for (size_t i = 0; i < scene.objectCount(); ++i) {
        SceneObject& o = scene.objectAt(i);
        if (o.destroyed() || !o.activeInHierarchy()) continue;
        const auto& comps = o.components();
        for (size_t k = 0; k < comps.size(); ++k) {
            if (auto* b = comps[k]->asBehaviour()) f(*b);
        }
    }
}

// Every behaviour of the scene that started gets its unload step once: those on
// active objects first, then those on objects that were made inactive after
// they started.
void unloadScene(Scene& scene) {
    forEachBehaviour(scene, [](Behaviour& b) {
        if (b.started()) b.onUnload();
    });
    for (SceneObject* o : scene.objects()) {
        if (o->activeInHierarchy()) continue;
        for (auto& c : o->components()) {
            if (auto* b = c->asBehaviour(); b && b->started()) b->onUnload();
        }
    }
}

}  // namespace

Engine::Engine() {
    addInputHook([this] { processUiPointer(*this); });
    // After the frame's steps: the keys a screen took for itself are gone.
    addEndOfFrameHook([this] { processUiKeys(*this); });
}

Engine::~Engine() {
    // Unload steps still run when the program ends.
    if (scene_) unloadScene(*scene_);
}

void Engine::playSound(const AudioClip& clip, float volume) {
    playedSounds_.push_back(clip.name);
    audio_->playOneShot(clip, volume);
}

std::vector<std::string> Engine::takePlayedSounds() {
    std::vector<std::string> out;
    out.swap(playedSounds_);
    return out;
}

void Engine::registerScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

void Engine::loadScene(const std::string& name) { pendingLoad_ = name; }

Camera* Engine::mainCamera() const {
    if (!scene_) return nullptr;
    for (SceneObject* o : scene_->objects()) {
        if (auto* c = o->get<Camera>(); c && o->activeInHierarchy()) return c;
    }
    return nullptr;
}

void Engine::loadSceneNow(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        log_.line("No scene named " + name);
        return;
    }
    if (scene_) {
        unloadScene(*scene_);
        scene_.reset();
    }
    keyboardFocus_.clear();
    scene_ = std::make_unique<Scene>(*this, name);
    it->second(*scene_);
    forceRedraw_ = true;
    startPending();
}

void Engine::startPending() {
    if (!scene_) return;
    forEachBehaviour(*scene_, [](Behaviour& b) {
        if (!b.started_) {
            b.started_ = true;
            b.start();
        }
    });
}

void Engine::applySceneLoad() {
    if (!pendingLoad_) return;
    std::string name = *pendingLoad_;
    pendingLoad_.reset();
    loadSceneNow(name);
}

void Engine::frame(float dt, std::chrono::system_clock::time_point utcNow) {
    frameRequested_ = false;
    time_.deltaTime = dt;
    time_.time += dt;
    time_.utcNow = utcNow;
    ++time_.frameCount;

    input_.beginFrame();
    keyboardFocus_.newFrame();
    for (auto& hook : inputHooks_) hook();

    if (scene_) {
        fixedAccumulator_ += dt;
        // A tiny tolerance keeps 0.02 s frames at exactly one fixed step each.
        while (fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime) {
            fixedAccumulator_ -= time_.fixedDeltaTime;
            Scene* current = scene_.get();
            forEachBehaviour(*current, [](Behaviour& b) {
                if (b.started_) b.fixedUpdate();
            });
            input_.endSeenPresses();
        }
        startPending();
        forEachBehaviour(*scene_, [](Behaviour& b) {
            if (b.started_) b.update();
        });
    }

    auto tasks = std::move(posted_);
    posted_.clear();
    for (auto& task : tasks) task();

    if (scene_) scene_->resumeRoutines(time_.time, time_.frameCount);
    for (auto& hook : endHooks_) hook();
    if (scene_) scene_->collectDestroyed();
    applySceneLoad();
}

bool Engine::wantsFrames() const {
    return frameRequested_ || !posted_.empty() || pendingLoad_.has_value() || (scene_ && scene_->routineCount() > 0);
}

bool Engine::needsRedraw() const {
    return forceRedraw_ || !scene_ || scene_.get() != drawnScene_ || scene_->revision() != drawnRevision_;
}

void Engine::markDrawn() {
    forceRedraw_ = false;
    drawnScene_ = scene_.get();
    drawnRevision_ = scene_ ? scene_->revision() : 0;
}

}  // namespace engine
