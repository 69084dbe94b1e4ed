#pragma once
// The real game, headless, over a fresh store and a small asset folder of its
// own (a few level files and a config with the advertisement units), with the
// local advertising package scripted by an --ads text, and a finger that taps
// the controls by name.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/core/GameApp.h"
#include "engine/ads/LocalAdPackage.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/TestSupport.h"

namespace ads_test {

inline constexpr float kFrame = 1.0f / 60.0f;

struct AdSetup {
    std::string ads;  // the --ads text; empty for the package's defaults
    int width = 1080;
    int height = 1920;
    int hintCount = -1;  // stored before the game starts; -1 keeps the first-run 5
    // Further members of the asset folder's config.json, e.g. R"("interstitialCap":{...})".
    std::string configMembers{};
    // The package's memory file written before the game starts; empty for none.
    std::string adMemory{};
};

class AdSession {
public:
    explicit AdSession(AdSetup setup = {});
    ~AdSession();

    // Ends this run and starts the game again on the same store and assets.
    void restart();

    plix::GameSession& session() { return *session_; }
    engine::Engine& engine() { return session_->engine(); }
    engine::HeadlessPlatform& platform() { return *platform_; }
    engine::ads::LocalAdPackage& ads() { return session_->ads(); }
    std::filesystem::path dataDir() const { return dir_.path() / "data"; }
    std::string sceneName();

    void runFor(double seconds) { platform_->runFor(seconds, kFrame); }
    void frames(int n) { platform_->runFrames(n, kFrame); }

    bool has(const std::string& name);
    engine::SceneObject& object(const std::string& name);
    std::string text(const std::string& labelObject);
    // Press and release on the middle of the named control (one frame each).
    void tap(const std::string& name);
    // Press and release at a canvas point.
    void tapAt(engine::Vec2 canvas);

    // Opens a level of the small asset folder as the level selection would.
    void openLevel(const std::string& fileName);

    // Log lines since the session started, and how often one occurs.
    std::vector<std::string> log();
    int logCount(const std::string& line);
    bool logHas(const std::string& line) { return logCount(line) > 0; }

    // The package's report of the handles of one kind (in the order made).
    std::vector<engine::ads::PlacementReport> placements(engine::ads::AdKind kind);

private:
    void start();

    AdSetup setup_;
    plix_test::TempDir dir_;
    std::filesystem::path assets_;
    std::unique_ptr<plix::GameSession> session_;
    std::unique_ptr<engine::HeadlessPlatform> platform_;
};

}  // namespace ads_test
