#pragma once
// The real game, headless, over a fresh store and a small asset folder of its
// own (a few level files and a config), with a finger that taps and drags the
// screens' controls by name. The paged level grid's scene is registered too.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/core/GameApp.h"
#include "engine/ui/Ui.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/TestSupport.h"

namespace screens_test {

inline constexpr float kFrame = 0.01f;

struct SessionSetup {
    std::string language = "English";
    std::string platform = "Linux";
    int width = 1080;
    int height = 1920;
};

class ScreenSession {
public:
    explicit ScreenSession(SessionSetup setup = {});
    ~ScreenSession();

    // Ends this run and starts the game again on the same store and assets.
    void restart();

    plix::GameSession& session() { return *session_; }
    engine::Engine& engine() { return session_->engine(); }
    engine::HeadlessPlatform& platform() { return *platform_; }
    const std::filesystem::path& assetsDir() const { return assets_; }
    std::string sceneName();

    void runFor(double seconds) { platform_->runFor(seconds, kFrame); }
    void frames(int n) { platform_->runFrames(n, kFrame); }

    // The active object of that name; fails the test when there is none.
    engine::SceneObject& object(const std::string& name);
    bool has(const std::string& name);
    std::string text(const std::string& labelObject);

    // Press and release on the middle of the named control (one frame each).
    void tap(const std::string& name) { tap(object(name)); }
    void tap(engine::SceneObject& control);
    // Press on the control, move by `dy` canvas pixels over `steps` frames, release.
    void drag(const std::string& name, float dy, int steps);

    bool logHas(const std::string& line);

private:
    void start();
    engine::Vec2 middle(engine::SceneObject& control);

    SessionSetup setup_;
    plix_test::TempDir dir_;
    std::filesystem::path assets_;
    std::unique_ptr<plix::GameSession> session_;
    std::unique_ptr<engine::HeadlessPlatform> platform_;
};

}  // namespace screens_test
