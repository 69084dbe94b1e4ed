#pragma once
// The engine: the scene registry, the current scene, time, input, the screen,
// audio, the log, the device and the services the game reaches through it.
// One thread. frame() runs one frame in the fixed order of the game loop.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/scene/Scene.h"
#include "engine/ui/KeyboardFocus.h"

namespace engine {

class Camera;

class Engine {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    Input& input() { return input_; }
    Screen& screen() { return screen_; }
    Log& log() { return log_; }
    Device& device() { return device_; }
    // The keyboard's focus over the current scene's buttons (engine/ui/KeyboardFocus.h).
    KeyboardFocus& keyboardFocus() { return keyboardFocus_; }

    // Audio goes to the platform's output (silent and recording by default).
    AudioOutput& audio() { return *audio_; }
    void setAudioOutput(AudioOutput* output) { audio_ = output ? output : &silent_; }
    // Plays a clip and remembers its name for the automation driver.
    void playSound(const AudioClip& clip, float volume);
    std::vector<std::string> takePlayedSounds();

    // Services the game reaches by type (advertising, share sheet, ...). Not owned.
    template <typename T>
    void provide(T* service) { services_[std::type_index(typeid(T))] = service; }
    template <typename T>
    T* service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Scenes.
    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const { return builders_.contains(name); }
    // Replaces the current scene at the end of this frame (the last request wins).
    void loadScene(const std::string& name);
    // Replaces the current scene now; for start-up, between frames.
    void loadSceneNow(const std::string& name);
    Scene* scene() const { return scene_.get(); }
    Camera* mainCamera() const;

    // Hooks the platform and its layers run inside the frame: after input is
    // read (UI, modal layers) and after everything else (advertising events).
    void addInputHook(std::function<void()> hook) { inputHooks_.push_back(std::move(hook)); }
    void addEndOfFrameHook(std::function<void()> hook) { endHooks_.push_back(std::move(hook)); }
    // Runs on the main thread at the next frame (after the frame steps).
    void post(std::function<void()> task) { posted_.push_back(std::move(task)); }

    // Runs one frame of `dt` seconds. utcNow is the platform's clock for it.
    void frame(float dt, std::chrono::system_clock::time_point utcNow);

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Changes since the last frame that was drawn.
    bool needsRedraw() const;
    void markDrawn();

    // True while the game needs further frames even with no input: routines
    // waiting, tasks posted, a scene load asked for, or a requestFrame() in
    // the frame just run. A windowed platform sleeps only when this is false
    // (and nothing on screen is moving).
    bool wantsFrames() const;
    // Asks for one more frame; for things that move with time without
    // changing the scene every frame.
    void requestFrame() { frameRequested_ = true; }

private:
    void applySceneLoad();
    void startPending();

    Time time_;
    Input input_;
    Screen screen_;
    Log log_;
    Device device_;
    KeyboardFocus keyboardFocus_;
    RecordingAudioOutput silent_;
    AudioOutput* audio_ = &silent_;
    std::vector<std::string> playedSounds_;
    std::map<std::type_index, void*> services_;
    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> scene_;
    std::optional<std::string> pendingLoad_;
    std::vector<std::function<void()>> inputHooks_;
    std::vector<std::function<void()>> endHooks_;
    std::vector<std::function<void()>> posted_;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    uint64_t drawnRevision_ = 0;
    const Scene* drawnScene_ = nullptr;
    bool forceRedraw_ = true;
    bool frameRequested_ = false;
};

}  // namespace engine
