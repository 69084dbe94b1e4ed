#pragma once
// The real game started as the program starts it, headless, for the tests
// (and the fuzz targets): a data folder of its own or a given one, the
// shipped assets or a small folder of fixture levels, the language, the
// screen size, the advertising script; restart() ends the run and starts a
// second one over the same data folder. On top: frames, a finger that taps
// and drags controls by name, opening a level the way the level selection
// does, the log, and the automation driver when asked for.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/Driver.h"
#include "app/core/GameApp.h"
#include "engine/ads/LocalAdPackage.h"
#include "engine/ui/Ui.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/TestSupport.h"

namespace support_test {

// An asset folder of the harness's own: these files of tests/fixtures/data/
// in game_data/, and this config.json.
struct FixtureAssets {
    std::vector<std::string> levels = {"5x5_1.json", "5x5_2.json", "6x6_1.json"};
    std::string config = R"({"androidStoreLink":"https://android.example/plix","iosStoreLink":"https://ios.example/plix"})";
};

// The same, its config.json also naming the advertisement units
// ("test/rewarded", "test/banner", "test/interstitial") and holding further
// `members`, e.g. R"("interstitialCap":{...})".
FixtureAssets fixtureAssetsWithAdUnits(const std::string& members = "");

struct HarnessOptions {
    // The asset folder; ignored when `fixtureAssets` is set.
    std::filesystem::path assets = assetsDir();
    std::optional<FixtureAssets> fixtureAssets{};
    // The data folder; empty: a temporary one, removed with the harness.
    std::filesystem::path dataDir{};
    std::string language = "English";
    std::optional<std::string> platform{};
    int width = 1080;
    int height = 1920;
    std::optional<uint64_t> seed{};
    // The --today date (days since 1970-01-01); none: the clock's.
    std::optional<int64_t> today{};
    // The --ads text; none for the package's defaults.
    std::optional<std::string> ads{};
    // Game seconds per frame of frames() and runFor().
    float frame = 1.0f / 60.0f;
    // Load the main menu at the start, as the program does.
    bool openMenu = true;
    // Make the automation driver (send(), pref()).
    bool driver = false;
    // Registers scenes after the game's own (an added scene, or one that
    // takes a game scene's place), at every start.
    std::function<void(engine::Engine&)> scenes{};
    // Files written into the data folder before the first start (name, text).
    std::map<std::string, std::string> dataFiles{};
    // Records a first run stores before the harness restarts over them (key, text).
    std::map<std::string, std::string> records{};
};

// The driver's read loop run to the end of an input.
struct DriverRun {
    int status = 0;
    std::vector<nlohmann::json> replies;  // one per line written
};

class GameHarness {
public:
    // Starts the game; throws std::runtime_error when it does not start.
    explicit GameHarness(HarnessOptions options = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Ends this run and starts the game again over the same data and assets.
    void restart();

    app::GameSession& session() { return *session_; }
    engine::Engine& engine() { return session_->engine(); }
    platform::headless::HeadlessPlatform& platform() { return *platform_; }
    engine::ads::LocalAdPackage& ads() { return session_->ads(); }
    engine::PreferenceStore& store() { return session_->store(); }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    const std::filesystem::path& assetsDir() const { return assets_; }
    std::string sceneName();

    void frames(int n) { platform_->runFrames(n, options_.frame); }
    void runFor(double seconds) { platform_->runFor(seconds, options_.frame); }

    // The active object of that name in the scene; throws when there is none.
    engine::SceneObject& object(const std::string& name);
    bool has(const std::string& name);
    // The text of the object's label; throws when it has none.
    std::string text(const std::string& labelObject);
    // Press and release on the middle of the control (one frame each).
    void tap(const std::string& name) { tap(object(name)); }
    void tap(engine::SceneObject& control);
    // Press and release at a canvas point (one frame each).
    void tapAt(engine::Vec2 canvas);
    // Press on the control, move by `dy` canvas pixels over `steps` frames, release.
    void drag(const std::string& name, float dy, int steps);

    // Makes the level of that file name current, as the level selection does,
    // and loads the puzzle. False when the name or the level does not open.
    bool openLevel(const std::string& fileName);

    // Log lines since the game started (this run), and how often one occurs.
    std::vector<std::string> log();
    int logCount(const std::string& line);
    bool logHas(const std::string& line) { return logCount(line) > 0; }

    // The package's report of the handles of one kind, in the order made.
    std::vector<engine::ads::PlacementReport> placements(engine::ads::AdKind kind);

    // With the driver: one command as a line of text, its reply parsed
    // (throws when the reply is not JSON).
    app::Driver& driver();
    std::string sendLine(const std::string& line);
    nlohmann::json send(const std::string& line) { return nlohmann::json::parse(sendLine(line)); }
    nlohmann::json send(const char* line) { return send(std::string(line)); }
    nlohmann::json send(const nlohmann::json& command) { return send(command.dump()); }
    // The stored record of that key, as the driver reports it, and its text parsed.
    nlohmann::json pref(const std::string& key) { return send({{"cmd", "pref"}, {"key", key}}); }
    nlohmann::json prefRecord(const std::string& key) {
        return nlohmann::json::parse(pref(key)["text"].get<std::string>());
    }

    // The driver's read loop over `input`, as the program runs it on its
    // standard input, with the commands `host` answers left to it; each
    // reply line is parsed (throws when one is not JSON).
    DriverRun runDriver(const std::string& input, const app::Driver::HostCommands& host = {});

private:
    void start();
    void stop();
    engine::Vec2 middle(engine::SceneObject& control);

    HarnessOptions options_;
    TempDir dir_;
    std::filesystem::path assets_;
    std::filesystem::path dataDir_;
    std::ostringstream driverOut_;
    std::unique_ptr<app::GameSession> session_;
    std::unique_ptr<platform::headless::HeadlessPlatform> platform_;
    std::unique_ptr<app::Driver> driver_;
};

}  // namespace support_test
